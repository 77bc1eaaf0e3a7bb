/*
 * Builds small interfaces on a fixed-size screen and checks three things that depend on each
 * other: the order widgets are drawn in, the rectangles they occupy, and which button a pointer
 * reaches. The pointer goes to the widget drawn last at that point, so the drawing order also
 * decides what covers what. A tap returns the button it clicked or null, and the click callbacks
 * keep a second record of the same outcome. A press and its release are also driven separately,
 * since the held button is state kept between the two calls.
 */
#include "engine/ui/UiScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// A 1000 x 500 screen; helpers make canvases, panels and buttons with pixel rectangles.
struct Screen {
    Screen() { ui().SetScreenSize(1000, 500); }
    UiScreen& ui() { return world.GetSystem<UiScreen>(); }

    // Without a parent the canvas is a root of its own. It gets no rectangle, so its children are
    // laid out against the whole screen.
    GameObject* MakeCanvas(const std::string& name, int sortOrder, GameObject* parent = nullptr) {
        GameObject* c = world.CreateGameObject(name, parent);
        c->AddComponent<Canvas>()->SetSortOrder(sortOrder);
        return c;
    }
    // A widget pinned by its top-left corner at (x, y).
    GameObject* MakeWidget(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* o = world.CreateGameObject(name, parent);
        auto* r = o->AddComponent<UiRect>();
        // With both anchors on one point, w and h are the actual size, and x and y count from the
        // parent's corner: a label at (10, 10) in a button at (100, 100) starts at (110, 110).
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetPosition({x, y});
        r->SetSize({w, h});
        return o;
    }
    Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        auto* b = MakeWidget(name, parent, x, y, w, h)->AddComponent<Button>();
        // The name is copied into the callback because the parameter is gone by the time a click
        // arrives.
        b->onClick.Add("count", [this, name] { clicked.push_back(name); });
        return b;
    }
    // A full-screen picture that takes the pointer.
    GameObject* MakeOverlay(const std::string& name, GameObject* parent) {
        GameObject* o = world.CreateGameObject(name, parent);
        // Left at its defaults, the rectangle fills the parent, which is what makes the overlay
        // cover the screen.
        o->AddComponent<UiRect>();
        o->AddComponent<Image>();
        return o;
    }
    // Runs from back to front: the last name is the one on top.
    std::vector<std::string> DrawnNames() {
        std::vector<std::string> names;
        for (const auto& w : ui().DrawOrder()) names.push_back(w.object->name());
        return names;
    }

    World world;
    std::vector<std::string> clicked;
};

TEST(UiScreen, DrawsCanvasesBySortOrderThenHierarchy) {
    Screen s;
    GameObject* hud = s.MakeCanvas("hud", 0);
    s.MakeWidget("health", hud, 0, 0, 10, 10);
    GameObject* loader = s.MakeCanvas("loader", 10);
    s.MakeWidget("picture", loader, 0, 0, 10, 10);
    GameObject* pause = s.MakeCanvas("pause", 0);
    GameObject* panel = s.MakeWidget("panel", pause, 0, 0, 10, 10);
    s.MakeWidget("resume", panel, 0, 0, 10, 10);
    // A nested canvas is sorted by its own order rather than drawn with its parent: at -5 it comes
    // before the hud that contains it. The pause canvas ties with the hud at 0 and follows it by
    // hierarchy, and the loader at 10 goes last although it was made before pause.
    GameObject* hudNested = s.MakeCanvas("popup", -5, hud);
    s.MakeWidget("tip", hudNested, 0, 0, 10, 10);

    const std::vector<std::string> expected{"popup", "tip", "hud", "health", "pause", "panel", "resume", "loader",
                                            "picture"};
    EXPECT_EQ(s.DrawnNames(), expected);
}

TEST(UiScreen, LeavesOutInactiveObjectsAndDisabledCanvases) {
    Screen s;
    GameObject* hud = s.MakeCanvas("hud", 0);
    s.MakeWidget("shown", hud, 0, 0, 10, 10);
    s.MakeWidget("hidden", hud, 0, 0, 10, 10)->SetActive(false);
    GameObject* off = s.MakeCanvas("off", 0);
    s.MakeWidget("inside", off, 0, 0, 10, 10);
    // Disabling the canvas component takes the widgets below it out as well, though their objects
    // are still active.
    off->GetComponent<Canvas>()->SetEnabled(false);
    s.world.CreateGameObject("not ui");

    const std::vector<std::string> expected{"hud", "shown"};
    EXPECT_EQ(s.DrawnNames(), expected);
}

TEST(UiScreen, RectanglesFollowTheScreenSize) {
    Screen s;
    GameObject* canvas = s.MakeCanvas("hud", 0);
    GameObject* bar = s.world.CreateGameObject("bar", canvas);
    auto* r = bar->AddComponent<UiRect>();
    r->SetAnchors({0, 1}, {1, 1});  // along the bottom
    r->SetPivot({0.5f, 1});
    r->SetSize({-20, 100});
    GameObject* label = s.world.CreateGameObject("label", bar);  // no rectangle: fills the bar

    // The bar is 1000 - 20 = 980 wide and centred, leaving 10 on each side. Its pivot sits on the
    // bottom edge at 500, so a height of 100 puts the top at 400.
    EXPECT_EQ(s.ui().RectOf(*bar), (ScreenRect{10, 400, 980, 100}));
    EXPECT_EQ(s.ui().RectOf(*label), (ScreenRect{10, 400, 980, 100}));
    // No frame is stepped in between, so the rectangles must follow the new size at once: 2000 -
    // 20 = 1980 wide, with the top at 1000 - 100 = 900.
    s.ui().SetScreenSize(2000, 1000);
    EXPECT_EQ(s.ui().RectOf(*bar), (ScreenRect{10, 900, 1980, 100}));
    // A size of zero or less is held at 1 in each direction.
    s.ui().SetScreenSize(0, -3);
    EXPECT_EQ(s.ui().width(), 1.0f);
    EXPECT_EQ(s.ui().height(), 1.0f);
}

TEST(UiScreen, PointerGoesToTheTopmostWidget) {
    Screen s;
    GameObject* low = s.MakeCanvas("low", 0);
    s.MakeButton("under", low, 100, 100, 200, 100);
    GameObject* high = s.MakeCanvas("high", 1);
    // This one starts 50 pixels further right, so x from 100 to 150 belongs to the lower button
    // alone and x from 150 to 300 to both.
    s.MakeButton("over", high, 150, 100, 200, 100);

    EXPECT_EQ(s.ui().Tap({120, 150})->gameObject().name(), "under");  // only the lower one there
    EXPECT_EQ(s.ui().Tap({200, 150})->gameObject().name(), "over");   // both: the higher canvas wins
    EXPECT_EQ(s.ui().Tap({700, 400}), nullptr);                      // nothing there
    EXPECT_EQ(s.clicked, (std::vector<std::string>{"under", "over"}));
}

TEST(UiScreen, APressOnALabelReachesItsButton) {
    Screen s;
    GameObject* canvas = s.MakeCanvas("menu", 0);
    Button* play = s.MakeButton("Jugar", canvas, 100, 100, 200, 100);
    // The label covers (110, 110) to (160, 130) and has an image but no button, so a press at
    // (115, 115) lands on it first and has to climb to its parent.
    s.MakeWidget("label", &play->gameObject(), 10, 10, 50, 20)->AddComponent<Image>();

    EXPECT_EQ(s.ui().Tap({115, 115}), play);
    EXPECT_EQ(s.clicked.size(), 1u);
}

TEST(UiScreen, AFullScreenOverlayBlocksEveryCanvasBeneath) {
    Screen s;
    GameObject* menu = s.MakeCanvas("menu", 5);
    Button* play = s.MakeButton("Jugar", menu, 100, 100, 200, 100);
    GameObject* kept = s.MakeCanvas("kept", 20);  // a different root, as the loader's canvas is
    GameObject* overlay = s.MakeOverlay("blocker", kept);

    EXPECT_EQ(s.ui().Tap({150, 150}), nullptr);
    // PointFor gives a point only where a press would really reach the button, so a covered button
    // has none.
    EXPECT_FALSE(s.ui().PointFor(*play).has_value());
    EXPECT_TRUE(s.clicked.empty());

    overlay->SetActive(false);
    EXPECT_EQ(s.ui().Tap({150, 150}), play);
    // Has to stop the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(s.ui().PointFor(*play).has_value());
    // The button's centre: 100 + 200 / 2 = 200 and 100 + 100 / 2 = 150.
    EXPECT_EQ(*s.ui().PointFor(*play), (Vector2{200, 150}));
}

TEST(UiScreen, OverlaysThatDoNotTakeThePointerLetItThrough) {
    struct Case {
        const char* what;
        bool raycastTarget;
        bool groupBlocks;
        bool reached;
    };
    const Case cases[] = {
        {"a picture that is a raycast target blocks", true, true, false},
        {"a picture that is not a raycast target lets through", false, true, true},
        {"a group that does not block raycasts lets through", true, false, true},
    };
    for (const auto& c : cases) {
        // A new screen for each case, so canvases from the earlier ones do not pile up over the
        // button.
        Screen s;
        Button* play = s.MakeButton("Jugar", s.MakeCanvas("menu", 0), 0, 0, 100, 100);
        GameObject* top = s.MakeCanvas("fade", 1);
        // The group sits on the canvas and not on the picture, so its flag has to be inherited to
        // have an effect.
        top->AddComponent<CanvasGroup>()->SetBlocksRaycasts(c.groupBlocks);
        s.MakeOverlay("black", top)->GetComponent<Image>()->SetRaycastTarget(c.raycastTarget);
        EXPECT_EQ(s.ui().Tap({50, 50}) == play, c.reached) << c.what;
    }
}

TEST(UiScreen, AnUnreachableButtonStillCoversWhatIsBeneath) {
    Screen s;
    Button* under = s.MakeButton("under", s.MakeCanvas("low", 0), 0, 0, 100, 100);
    Button* over = s.MakeButton("over", s.MakeCanvas("high", 1), 0, 0, 100, 100);
    // A button that cannot be used still takes the press, so the tap ends in null and does not
    // fall through. Both buttons lack a point, for different reasons: one is covered, the other is
    // switched off.
    over->SetInteractable(false);

    EXPECT_EQ(s.ui().Tap({50, 50}), nullptr);
    EXPECT_FALSE(s.ui().PointFor(*under).has_value());
    EXPECT_FALSE(s.ui().PointFor(*over).has_value());
}

TEST(UiScreen, AReleaseAwayFromTheButtonDoesNotClick) {
    Screen s;
    Button* fire = s.MakeButton("fire", s.MakeCanvas("hud", 0), 0, 0, 100, 100);
    int downs = 0, ups = 0;
    fire->onPointerDown.Add("d", [&] { ++downs; });
    fire->onPointerUp.Add("u", [&] { ++ups; });

    EXPECT_EQ(s.ui().PointerDown({50, 50}), fire);
    EXPECT_TRUE(fire->isPressed());
    // The release lands well outside the 100 by 100 button. The button still gets its up event and
    // stops being pressed, but a click needs the release to be over it too.
    EXPECT_EQ(s.ui().PointerUp({500, 400}), nullptr);
    EXPECT_FALSE(fire->isPressed());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(s.clicked.empty());
    EXPECT_EQ(s.ui().PointerUp({50, 50}), nullptr);  // nothing held any more
    EXPECT_EQ(ups, 1);
}

TEST(UiScreen, AButtonDestroyedWhileHeldIsForgotten) {
    Screen s;
    Button* fire = s.MakeButton("fire", s.MakeCanvas("hud", 0), 0, 0, 100, 100);
    ASSERT_EQ(s.ui().PointerDown({50, 50}), fire);
    // The object is gone as soon as this returns, so the pointer in fire must not be dereferenced
    // from here on.
    s.world.DestroyImmediate(&fire->gameObject());
    // Released at the very point that was pressed, so null comes from the button's destruction and
    // not from the pointer having moved away.
    EXPECT_EQ(s.ui().PointerUp({50, 50}), nullptr);
}

}  // namespace
}  // namespace engine
