// The window and its two renderers drawing into it: what the pictures read back show. Run under
// Xvfb, or with SDL's offscreen driver where there is no display.

#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/ContentPath.h"
#include "engine/render/Sprite.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScreen.h"

namespace engine {
namespace {

// Opens a new 320 by 180 window for each test and sets up one fixed camera. Renderers are locals
// of the test body, so they are destroyed before the window member is.
class WindowTest : public ::testing::Test {
protected:
    std::unique_ptr<Window> window;
    SceneView view;

    void SetUp() override {
        WindowOptions o;
        o.width = 320;
        o.height = 180;
        o.offscreen = !Window::DisplayPresent();
        std::string error;
        window = Window::Open(o, error);
        // A fatal failure here makes gtest skip the test body, which is why the tests use the
        // window without checking it.
        ASSERT_TRUE(window) << error;
        // Looking along +Z from 5 m back.
        view.eye = Vector3(0, 0, -5);
        // The camera does not turn, so the view is a plain shift: the world moves 5 m along +Z and
        // the origin ends up 5 m in front of the eye.
        view.view = glm::translate(glm::mat4(1.0f), -view.eye);
        view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 320.0f / 180.0f, 0.3f, 100.0f);
    }

    // Scales first and moves second, so the size does not stretch the position. The size is the
    // same along each axis.
    static ShapeInstance Shape(MeshKind mesh, Vector3 at, float size, Color c) {
        return {mesh, glm::scale(glm::translate(glm::mat4(1.0f), at), Vector3(size)), c};
    }
};

// Drops alpha, so that pixels compare as plain triples. In these pictures y runs the same way as
// in the UI: a panel placed from y 10 to 70 covers row 40.
std::array<int, 3> Rgb(const Picture& p, int x, int y) {
    const uint8_t* px = p.At(x, y);
    return {px[0], px[1], px[2]};
}

TEST_F(WindowTest, ALitShapeShowsItsColourOverTheBackground) {
    SceneRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    DrawList list;
    list.lighting.background = Color{0, 0, 1, 1};
    list.lighting.direction = Vector3(0, 0, 1);  // straight from the camera: full light on the front
    // With no ambient light, the full red at the centre can come only from the directional light.
    list.lighting.ambient = Color{0, 0, 0, 1};
    list.lighting.color = Color{1, 1, 1, 1};
    // The front face is 4.5 m away, where half the view's height is tan(30°) * 4.5 = 2.6 m. Half a
    // metre is then about 17 of 90 pixels, so the box covers the centre and stays far from the
    // corner at (5, 5).
    list.shapes.push_back(Shape(MeshKind::Box, {0, 0, 0}, 1.0f, Color{1, 0, 0, 1}));
    renderer.Draw(list, view, window->width(), window->height());
    Picture p = window->ReadPixels();
    ASSERT_EQ(p.width, 320);
    EXPECT_EQ(Rgb(p, 160, 90), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Rgb(p, 5, 5), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(renderer.drawCalls(), 1);
}

TEST_F(WindowTest, ManyShapesOfAKindAreOneDrawCall) {
    SceneRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    DrawList list;
    // The row runs from x = -10 to 9.9 at 15 m from the eye, where the view reaches about 15.4 m
    // to each side, so all the spheres are in sight. Drawn one by one, the list would take 202
    // calls.
    for (int i = 0; i < 200; ++i) list.shapes.push_back(Shape(MeshKind::Sphere, {i * 0.1f - 10, 0, 10}, 0.2f, Color{}));
    list.shapes.push_back(Shape(MeshKind::Box, {0, 1, 0}, 0.2f, Color{}));
    list.lines.push_back({{{-1, -1, 0}, {1, -1, 0}}, 0.1f, Color{}});
    renderer.Draw(list, view, window->width(), window->height());
    EXPECT_EQ(renderer.drawCalls(), 3) << "spheres, boxes, and the line batch";
}

TEST_F(WindowTest, AnOutlineShowsOnlyRoundItsShape) {
    SceneRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    DrawList list;
    list.lighting.background = Color{0, 0, 0, 1};
    // White ambient and a black light leave the box unshaded, so exact colours can be compared.
    list.lighting.ambient = Color{1, 1, 1, 1};
    list.lighting.color = Color{0, 0, 0, 1};
    ShapeInstance s = Shape(MeshKind::Box, {0, 0, 0}, 2.0f, Color{0, 0, 1, 1});
    s.outlined = true;
    list.shapes.push_back(s);
    ShapeInstance o = s;
    o.color = Color{1, 1, 0, 1};
    // The outline is a second copy of the shape in the rim's colour, and its width goes in a
    // separate list at the same index.
    list.outlines.push_back(o);
    list.outlineWidths.push_back(0.3f);
    renderer.Draw(list, view, window->width(), window->height());
    Picture p = window->ReadPixels();
    EXPECT_EQ(Rgb(p, 160, 90), (std::array<int, 3>{0, 0, 255})) << "the shape itself keeps its colour";
    // The 2 m box spans about 56 pixels across the middle at 5 m; just right of it is the rim.
    int rim = 0;
    // Counts exact yellow from the centre outwards, so the test does not depend on the pixel where
    // the rim starts.
    for (int x = 160; x < 240; ++x) rim += Rgb(p, x, 90) == std::array<int, 3>{255, 255, 0};
    EXPECT_GT(rim, 3);
    EXPECT_EQ(Rgb(p, 300, 90), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(WindowTest, TheUiDrawsImagesAndColouredText) {
    World world;
    auto* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* panel = world.CreateGameObject("Panel", canvas);
    auto* rect = panel->AddComponent<UiRect>();
    // With both anchors and the pivot in the corner, the position is the panel's lower left
    // corner: it spans x 10 to 110 and y 10 to 70, which takes in (60, 40) and leaves out (5, 5).
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetPosition({10, 10});
    rect->SetSize({100, 60});
    panel->AddComponent<Image>()->SetColor(Color{0, 1, 0, 1});
    auto* label = world.CreateGameObject("Label", canvas);
    auto* labelRect = label->AddComponent<UiRect>();
    labelRect->SetAnchors({0, 0}, {0, 0});
    labelRect->SetPivot({0, 0});
    labelRect->SetPosition({150, 20});
    labelRect->SetSize({160, 60});
    auto* text = label->AddComponent<Text>();
    text->SetText("<color=red>WWW</color>");
    text->SetFontSize(40);

    auto& screen = world.GetSystem<UiScreen>();
    screen.SetScreenSize(320, 180);
    UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(PB_FONT_FILE, error)) << error;
    UiDrawList::Sources sources;
    sources.atlas = &ui.atlas();
    // The test clears the frame itself, as a UI list is given no background, unlike the scene's
    // list.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Draw(UiDrawList::Collect(screen, sources), window->width(), window->height());
    Picture p = window->ReadPixels();
    EXPECT_EQ(Rgb(p, 60, 40), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(Rgb(p, 5, 5), (std::array<int, 3>{0, 0, 0}));
    int red = 0, other = 0;
    for (int y = 20; y < 80; ++y) {
        for (int x = 150; x < 310; ++x) {
            auto c = Rgb(p, x, y);
            // Smoothed letter edges blend red into black, so a pixel such as (120, 0, 0) counts as
            // neither. Any green or blue would mean that the markup's colour was not applied.
            if (c[0] > 200 && c[1] == 0 && c[2] == 0) ++red;
            else if (c[1] > 0 || c[2] > 0) ++other;
        }
    }
    EXPECT_GT(red, 200) << "the marked-up letters are red";
    EXPECT_EQ(other, 0);
    EXPECT_EQ(ui.drawCalls(), 1) << "rectangles and letters share the atlas";
}

TEST_F(WindowTest, AnImageShowsItsSpritesPictureFromTheContentFolder) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "pocketbrawl-sprites";
    std::filesystem::create_directories(root / "sprites");
    Picture icon;
    icon.width = icon.height = 4;
    for (int i = 0; i < 16; ++i) icon.rgba.insert(icon.rgba.end(), {255, 0, 255, 255});
    std::string error;
    ASSERT_TRUE(icon.SavePng((root / "sprites" / "Icon.png").string(), &error)) << error;
    // The root has to change before the renderer looks for a picture, or it would search the real
    // content folder.
    ContentPath::SetRoot(root);

    World world;
    auto* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* widget = world.CreateGameObject("Icon", canvas);
    auto* rect = widget->AddComponent<UiRect>();
    rect->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    widget->AddComponent<Image>()->SetSprite(std::make_shared<Sprite>("Icon", Vector2(4, 4)));
    auto* missing = world.CreateGameObject("Missing", canvas);
    auto* missingRect = missing->AddComponent<UiRect>();
    // The anchors span a tenth of the screen each way, 32 by 18 pixels from the corner, which
    // holds the probe at (5, 5).
    missingRect->SetAnchors({0, 0}, {0.1f, 0.1f});
    auto* plain = missing->AddComponent<Image>();
    plain->SetSprite(std::make_shared<Sprite>("NoSuchPicture", Vector2(4, 4)));
    plain->SetColor(Color{0, 1, 1, 1});

    auto& screen = world.GetSystem<UiScreen>();
    screen.SetScreenSize(320, 180);
    UiRenderer ui;
    ASSERT_TRUE(ui.Init(PB_FONT_FILE, error)) << error;
    UiDrawList::Sources sources;
    sources.atlas = &ui.atlas();
    // Lets Collect ask the renderer whether a sprite's picture can be had, and fall back to the
    // image's flat colour when it cannot.
    sources.hasPicture = [&](const std::string& name) { return ui.HasPicture(name); };
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Draw(UiDrawList::Collect(screen, sources), window->width(), window->height());
    Picture p = window->ReadPixels();
    // The files are needed only up to the draw; the root is shared, so later tests must find it
    // restored.
    ContentPath::SetRoot(PB_CONTENT_DIR);
    std::filesystem::remove_all(root);
    EXPECT_EQ(Rgb(p, 160, 90), (std::array<int, 3>{255, 0, 255}));
    EXPECT_EQ(Rgb(p, 5, 5), (std::array<int, 3>{0, 255, 255})) << "no picture: the image's colour";
    EXPECT_EQ(Rgb(p, 300, 170), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace engine
