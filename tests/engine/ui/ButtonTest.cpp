/*
 * Checks when a button lets clicks and presses through, and what they set off. Most tests work on
 * a small menu whose button counts its clicks in a listener, so a refused click shows both in the
 * return value and in the unchanged count. Calls bound by name are tested next to listeners added
 * in code, once read from JSON and once filled in directly.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// A menu script that buttons call by name.
class MenuScript : public Behaviour {
    PB_COMPONENT(MenuScript)
public:
    void Describe(Fields& f) override {
        f.Method("OpenLink", &MenuScript::OpenLink);
        f.Method("Fire", &MenuScript::Fire);
        f.Method("StopFiring", &MenuScript::StopFiring);
    }
    void OpenLink(std::string url) { opened.push_back(url); }
    void Fire() { firing = true; }
    void StopFiring() { firing = false; }
    std::vector<std::string> opened;
    bool firing = false;
};
PB_REGISTER_COMPONENT(MenuScript)

// Resolves {"ref": id} against objects named in the test, as the scene loader will.
struct Scene : LoadContext {
    std::map<std::string, Object*> ids;
    // Without "component" the reference gives the object itself, as SetActive needs; with it, the
    // first component whose type name matches. Both failures throw, so a misspelt id in a test
    // can't pass as a null target.
    Object* ResolveReference(const Json& v) override {
        auto it = ids.find(v["ref"].get<std::string>());
        if (it == ids.end()) throw FieldError("no object with id " + v["ref"].dump());
        if (v.contains("component")) {
            // The cast is unchecked, so ids that are used with "component" must name a GameObject
            // and not a component.
            for (const auto& c : static_cast<GameObject*>(it->second)->components())
                if (c->Type().name == v["component"]) return c.get();
            throw FieldError("no component " + v["component"].dump());
        }
        return it->second;
    }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

// A canvas with a group, a panel with a group, and a play button on the panel.
struct MenuUi {
    MenuUi() {
        canvas = world.CreateGameObject("canvas");
        panel = world.CreateGameObject("panel", canvas);
        button = world.CreateGameObject("play", panel)->AddComponent<Button>();
        canvasGroup = canvas->AddComponent<CanvasGroup>();
        panelGroup = panel->AddComponent<CanvasGroup>();
        // The listener keeps this object's address, so a MenuUi must stay where it was built: a
        // copy's button would go on counting in the original.
        button->onClick.Add("count", [this] { ++clicks; });
    }
    World world;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    Button* button = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    CanvasGroup* panelGroup = nullptr;
    int clicks = 0;
};

// The menu is a base of the fixture, and googletest builds a new fixture for each test, so no lock
// or click count carries over.
struct ButtonTest : ::testing::Test, MenuUi {};

TEST_F(ButtonTest, ClickReachesListenersOnlyWhenEverythingAboveLetsItThrough) {
    struct Case {
        const char* what;
        std::function<void(MenuUi&)> block;
    };
    const Case cases[] = {
        {"the button is not interactable", [](MenuUi& t) { t.button->SetInteractable(false); }},
        {"its panel's group is not interactable", [](MenuUi& t) { t.panelGroup->SetInteractable(false); }},
        {"the canvas's group is not interactable", [](MenuUi& t) { t.canvasGroup->SetInteractable(false); }},
        {"a group does not block raycasts", [](MenuUi& t) { t.panelGroup->SetBlocksRaycasts(false); }},
        {"the panel is inactive", [](MenuUi& t) { t.panel->SetActive(false); }},
        {"the button is disabled", [](MenuUi& t) { t.button->SetEnabled(false); }},
    };
    // The same menu with nothing blocked does click, so the refusals below come from the one
    // change each case makes.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new menu for each case: blocks are never undone, so on a shared one the first would
        // hide whether the later ones work.
        MenuUi t;
        c.block(t);
        EXPECT_FALSE(t.button->Click());
        EXPECT_FALSE(t.button->PointerDown());
        // The press before it was refused, so there is no held press for this release to end.
        EXPECT_FALSE(t.button->PointerUp());
        EXPECT_EQ(t.clicks, 0);
    }
}

TEST_F(ButtonTest, SecondPressAfterThePanelLocksHasNoEffect) {
    // The lock is set from inside the first click, which still counts; the second finds the group
    // locked, so clicks stays at 1.
    button->onClick.Add("lock", [this] { panelGroup->SetInteractable(false); });
    EXPECT_TRUE(button->Click());
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AuthoredCallsReachScriptsByNameAndShowOrHideObjects) {
    auto* menu = world.CreateGameObject("menu")->AddComponent<MenuScript>();
    GameObject* credits = world.CreateGameObject("credits");
    credits->SetActive(false);
    Scene scene;
    // "menu" maps to the object, not the script, because the resolver looks for the component on
    // it.
    scene.ids = {{"menu", &menu->gameObject()}, {"credits", credits}, {"panel", panel}};
    Json authored = Json::parse(R"({"onClickCalls": [
        {"target": {"ref": "menu", "component": "MenuScript"}, "method": "OpenLink", "arg": "https://example.com"},
        {"target": {"ref": "credits"}, "method": "SetActive", "arg": true},
        {"target": {"ref": "panel"}, "method": "SetActive", "arg": false}
    ]})");
    // Reads the JSON through the button's own Describe, so the field name and the reference
    // handling are tested along with the calls.
    detail::ReadRecord([this](Fields& f) { button->Describe(f); }, authored, scene);
    ASSERT_EQ(button->onClickCalls().size(), 3u);

    std::vector<std::string> order;
    // Notes which kind ran first by looking at what OpenLink has left behind: an empty list at
    // this moment means the listener came before the authored calls.
    button->onClick.Add("order", [&] { order.push_back(menu->opened.empty() ? "listener first" : "calls first"); });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(menu->opened, (std::vector<std::string>{"https://example.com"}));
    EXPECT_TRUE(credits->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(order, (std::vector<std::string>{"calls first"}));
    EXPECT_FALSE(button->Click());  // its own panel is hidden now
}

TEST_F(ButtonTest, PressAndReleaseStayPaired) {
    // Sits directly under the canvas, so the canvas's group governs it and the panel's does not.
    auto* fire = world.CreateGameObject("fireButton", canvas)->AddComponent<Button>();
    auto* player = world.CreateGameObject("player")->AddComponent<MenuScript>();
    fire->onPointerDown.Add(player, &MenuScript::Fire);
    fire->onPointerUp.Add(player, &MenuScript::StopFiring);

    EXPECT_TRUE(fire->PointerDown());
    EXPECT_TRUE(player->firing);
    EXPECT_TRUE(fire->isPressed());
    // The controls lock while the finger is down: its release still arrives.
    canvasGroup->SetInteractable(false);
    EXPECT_TRUE(fire->PointerUp());
    EXPECT_FALSE(player->firing);
    // A new press is refused under the same lock, so the release above got through only because
    // its press came before the lock.
    EXPECT_FALSE(fire->PointerDown());
    canvasGroup->SetInteractable(true);

    // Hidden while held: the release is raised then.
    EXPECT_TRUE(fire->PointerDown());
    // No PointerUp follows here; hiding the object must itself raise the release, or the player
    // would go on firing.
    fire->gameObject().SetActive(false);
    EXPECT_FALSE(player->firing);
    EXPECT_FALSE(fire->isPressed());
}

TEST_F(ButtonTest, BindingToAMissingMethodOrAGoneTargetWarnsAndTheRestRun) {
    GameObject* credits = world.CreateGameObject("credits");
    auto* menu = world.CreateGameObject("menu")->AddComponent<MenuScript>();
    button->onClickCalls() = {
        {Ref<Object>(&menu->gameObject()), "Quit", {}},
        {Ref<Object>(credits), "SetActive", false},
        {Ref<Object>(&menu->gameObject()), "OpenLink", std::string("https://a.example")},
    };
    // Destroyed after the binding and before the click, so the second call holds a reference whose
    // target no longer exists.
    world.DestroyImmediate(credits);
    LogCapture log;
    EXPECT_TRUE(button->Click());
    // One warning for the unknown method "Quit" and one for the destroyed credits. The OpenLink
    // call comes last in the list, so its single entry in opened shows that neither failure stops
    // the calls behind it, and clicks shows that the listener ran too.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Quit"));
    EXPECT_TRUE(log.Contains("gone"));
    EXPECT_EQ(menu->opened.size(), 1u);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
