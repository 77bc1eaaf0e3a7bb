/*
 * Checks calls that are written in scene data as a target, a method name and an optional argument,
 * from loading through invoking to copying and dumping. The first fixture loads a button bound to
 * a panel, and its tests fire the bindings by hand and read the panel's fields to see what
 * arrived. The second starts without a scene: its tests build their own worlds to check what
 * loading refuses, how a slider supplies a missing argument and what is logged when a call cannot
 * run. Invoke returns 1 when the method ran and 0 when it did not.
 */
#include "engine/data/MethodCall.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/DataFixtures.h"
#include "engine/data/Instantiate.h"
#include "engine/data/MethodTable.h"
#include "engine/data/SceneDump.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Rotation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace fixtures;

namespace {

struct MethodCallTest : DataTest {
    World world;
    LoadResult scene;
    MenuPanel* panel = nullptr;
    MenuButton* button = nullptr;

    void SetUp() override {
        DataTest::SetUp();
        // The order of onHold matters, because tests pick its entries by index: 0 is AddScore, 3
        // is Report, 4 is Show, and SetActive has to stay last. Targets come in two forms, a whole
        // object or one component on it, and the dump test relies on having both.
        scene = SceneLoader(world).LoadSceneText(R"({"objects": [
            {"id": "player", "name": "Player"},
            {"id": "panel", "name": "Panel", "components": [{"type": "MenuPanel"}]},
            {"id": "button", "name": "Button", "components": [{"type": "MenuButton",
                "onClick": {"target": {"ref": "panel"}, "method": "SetTitle", "arg": "Pausa"},
                "onHold": [
                    {"target": {"ref": "panel", "component": "MenuPanel"}, "method": "AddScore", "arg": 3},
                    {"target": {"ref": "panel"}, "method": "SetVolume", "arg": 1},
                    {"target": {"ref": "panel"}, "method": "Toggle", "arg": true},
                    {"target": {"ref": "panel"}, "method": "Report", "arg": {"ref": "player"}},
                    {"target": {"ref": "panel"}, "method": "Show"},
                    {"target": {"ref": "panel"}, "method": "SetActive", "arg": false}]}]}]})",
                                                 "content/scenes/Menu.json");
        ASSERT_TRUE(scene) << scene.error;
        panel = RootNamed(world, "Panel")->GetComponent<MenuPanel>();
        button = RootNamed(world, "Button")->GetComponent<MenuButton>();
        // Gets the scene's start-up callbacks out of the way before the log is emptied, so that
        // later checks can compare the whole log.
        world.StepFrames(2);
        TakeCalls();
    }
};

}  // namespace

TEST_F(MethodCallTest, ButtonBindingCallsTheMethodWithItsArgument) {
    EXPECT_EQ(button->onClick.Invoke(), 1);
    EXPECT_EQ(panel->title, "Pausa");
    world.Step(1.0f / 60);
    // Stops before the last entry, SetActive with false, which would hide the panel. With six
    // entries i runs from 0 to 4. Writing i + 1 < size() also avoids the unsigned wrap that size()
    // - 1 would have on an empty list.
    for (size_t i = 0; i + 1 < button->onHold.size(); ++i) EXPECT_EQ(button->onHold[i].Invoke(), 1) << i;
    EXPECT_EQ(panel->score, 3);
    EXPECT_FLOAT_EQ(panel->volume, 1.0f) << "an integer in the file feeds a float parameter";
    EXPECT_TRUE(panel->toggled);
    EXPECT_EQ(panel->reported.Get(), RootNamed(world, "Player"));
    EXPECT_EQ(panel->shown, 1);
}

TEST_F(MethodCallTest, SetActiveByNameHidesThePanel) {
    EXPECT_EQ(button->onHold.back().Invoke(), 1);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"Panel.OnDisable"});
    world.Step(1.0f / 60);
    // No fixture component declares SetActive; the name reaches the game object itself, and it
    // works while that object is inactive.
    EXPECT_EQ(InvokeByName(panel->gameObject(), "SetActive", true), 1);
    EXPECT_TRUE(panel->gameObject().activeInHierarchy());
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"Panel.OnEnable"});
}

TEST_F(MethodCallTest, CallOnADestroyedTargetDoesNothing) {
    world.Destroy(&panel->gameObject());
    // Gives Destroy a frame to take effect. The panel pointer must not be used after this.
    world.Step(1.0f / 60);
    // A binding whose target is gone counts as not set, although its method name and argument were
    // authored.
    EXPECT_FALSE(button->onClick.IsSet());
    EXPECT_EQ(button->onClick.Invoke(), 0);
}

TEST_F(MethodCallTest, CopiedButtonCallsTheCopiedPanelAndDumpsRoundTrip) {
    // A menu prefab: the button and its panel copied together keep calling each other.
    GameObject* menu = world.CreateGameObject("Menu");
    // The panel is attached before the button, which makes the button children[1] in the dump
    // below. Swapping these two lines would break that lookup.
    panel->transform().SetParent(&menu->transform());
    button->transform().SetParent(&menu->transform());
    GameObject* copy = Instantiate(*menu, Vector3(0, 0, 0), Rotation::Identity());
    auto* copiedButton = ChildAt(copy, "Button")->GetComponent<MenuButton>();
    auto* copiedPanel = ChildAt(copy, "Panel")->GetComponent<MenuPanel>();
    // Fires the copy's binding. The title must land on the copied panel while the original's stays
    // empty; had the target not been remapped, it would be the other way round.
    copiedButton->onClick.Invoke();
    EXPECT_EQ(copiedPanel->title, "Pausa");
    EXPECT_TRUE(panel->title.empty());
    EXPECT_EQ(copiedButton->onHold[3].arg, MethodArg(Ref<GameObject>(RootNamed(world, "Player")))) << "outside the copy: kept";

    Json dump = SceneDump::DumpHierarchy(*copy);
    // The path leads from the copied menu, as the only object dumped at the top, to its second
    // child, the button, and to that child's first component.
    const Json& onHold = dump["objects"][0]["children"][1]["components"][0]["onHold"];
    // The dump refers to "Panel", the object's name, and not to the id "panel" from the loaded
    // text. This entry was bound to a component and keeps its "component" key; the Show entry
    // below was bound to the object and has none. As Show takes no argument, its "arg" key is left
    // out as well.
    EXPECT_EQ(onHold[0], (Json{{"target", {{"ref", "Panel"}, {"component", "MenuPanel"}}}, {"method", "AddScore"}, {"arg", 3}}));
    EXPECT_EQ(onHold[4], (Json{{"target", {{"ref", "Panel"}}}, {"method", "Show"}}));
    // Loading into a separate world means the reloaded button can only find the panel that came
    // with the dump. Its score goes from 0 to 3 through the first onHold call.
    World other;
    LoadResult r = SceneLoader(other).LoadSceneJson(dump, "content/scenes/Dump.json");
    ASSERT_TRUE(r) << r.error;
    auto* reloaded = ChildAt(r.roots[0], "Button")->GetComponent<MenuButton>();
    reloaded->onHold[0].Invoke();
    EXPECT_EQ(ChildAt(r.roots[0], "Panel")->GetComponent<MenuPanel>()->score, 3);
}

TEST_F(MethodCallTest, UnboundCallIsWrittenAsNoneAndLoadsBackUnbound) {
    GameObject* o = world.CreateGameObject("Lonely");
    o->AddComponent<MenuButton>();
    Json dump = SceneDump::DumpHierarchy(*o);
    EXPECT_TRUE(dump["objects"][0]["components"][0]["onClick"].is_null());
    // A binding to an object left out of the dump cannot be written either.
    Json buttonOnly = SceneDump::DumpHierarchy(button->gameObject());
    EXPECT_TRUE(buttonOnly["objects"][0]["components"][0]["onClick"].is_null());
    World other;
    LoadResult r = SceneLoader(other).LoadSceneJson(buttonOnly, "content/scenes/Dump.json");
    ASSERT_TRUE(r) << r.error;
    // The null in the file reads back as a call that is not set, and the load does not fail on it.
    EXPECT_FALSE(r.roots[0]->GetComponent<MenuButton>()->onClick.IsSet());
}

namespace {

// Has no world of its own, unlike MethodCallTest, so each test here decides what is loaded and
// when.
struct MethodCallLoad : DataTest {};

// A scene holding a panel, the fixture's menu button and the engine's widgets; `widgets` goes into
// the list of objects.
LoadResult LoadMenu(World& world, const std::string& widgets) {
    // Stays alive until the load has returned, so it covers whatever a refused scene logs; callers
    // judge the outcome by the LoadResult.
    LogCapture quiet;
    // The text before the insertion ends in a comma, so widgets must hold at least one object and
    // must not end in a comma itself. An empty string would leave a dangling comma, which is not
    // valid JSON.
    return SceneLoader(world).LoadSceneText(R"({"objects": [
        {"id": "player", "name": "Player"},
        {"id": "panel", "name": "Panel", "components": [{"type": "MenuPanel"}]},
        )" + widgets + "]}",
                                            "content/scenes/Menu.json");
}

}  // namespace

TEST_F(MethodCallLoad, WidgetCallsOfTheWrongKindAreRefusedAtLoad) {
    struct Case {
        const char* what;
        std::string widget;
        std::string error;  // empty: the load succeeds
    };
    // The tested object has no name in these cases, so the message identifies it by its id "w".
    // The target further on in the text is given by its name, "Panel".
    const std::string f = "content/scenes/Menu.json: object \"w\": component ";
    // A button has no value to pass on, so leaving out the argument of SetTitle is an error. A
    // slider supplies its number: without an authored argument it may call SetVolume, which takes
    // a number, or Show, which takes nothing, but not SetTitle, which wants a string. An authored
    // argument must fit the method in either widget. An unknown key such as "args" is refused
    // rather than ignored, since ignoring it would quietly drop the argument.
    const Case cases[] = {
        {"button passing a string to a number",
         R"({"id": "w", "components": [{"type": "Button", "onClickCalls": [{"target": {"ref": "panel"}, "method": "SetVolume", "arg": "loud"}]}]})",
         f + "\"Button\": field \"onClickCalls\": item 0: method \"SetVolume\" on \"Panel\" takes a number, got \"loud\""},
        {"button passing an argument to a method that takes none",
         R"({"id": "w", "components": [{"type": "Button", "onPointerUpCalls": [{"target": {"ref": "panel", "component": "MenuPanel"}, "method": "Show", "arg": 3}]}]})",
         f + "\"Button\": field \"onPointerUpCalls\": item 0: method \"Show\" on component \"MenuPanel\" of \"Panel\" takes no argument, got 3"},
        {"button leaving out the argument a method needs",
         R"({"id": "w", "components": [{"type": "Button", "onClickCalls": [{"target": {"ref": "panel"}, "method": "SetTitle"}]}]})",
         f + "\"Button\": field \"onClickCalls\": item 0: method \"SetTitle\" on \"Panel\" takes a string, got none"},
        {"button calling a method nothing declares",
         R"({"id": "w", "components": [{"type": "Button", "onClickCalls": [{"target": {"ref": "panel"}, "method": "Explode"}]}]})",
         f + "\"Button\": field \"onClickCalls\": item 0: no method \"Explode\" on \"Panel\""},
        {"button with a misspelt key",
         R"({"id": "w", "components": [{"type": "Button", "onClickCalls": [{"target": {"ref": "panel"}, "method": "Show", "args": 1}]}]})",
         f + "\"Button\": field \"onClickCalls\": item 0: unknown key \"args\" in a call (known: target, method, arg)"},
        {"button whose target is not a reference",
         R"({"id": "w", "components": [{"type": "Button", "onClickCalls": [{"target": "panel", "method": "Show"}]}]})",
         f + "\"Button\": field \"onClickCalls\": item 0: \"target\": expected a reference {\"ref\": id}, got \"panel\""},
        {"slider without an argument: a method taking its value",
         R"({"id": "w", "components": [{"type": "Slider", "onValueChangedCalls": [{"target": {"ref": "panel"}, "method": "SetVolume"}]}]})",
         ""},
        {"slider without an argument: a method taking nothing",
         R"({"id": "w", "components": [{"type": "Slider", "onValueChangedCalls": [{"target": {"ref": "panel"}, "method": "Show"}]}]})",
         ""},
        {"slider without an argument: a method taking a string",
         R"({"id": "w", "components": [{"type": "Slider", "onValueChangedCalls": [{"target": {"ref": "panel"}, "method": "SetTitle"}]}]})",
         f + "\"Slider\": field \"onValueChangedCalls\": item 0: method \"SetTitle\" on \"Panel\" takes a string, got none"},
        {"slider with an argument of the wrong kind",
         R"({"id": "w", "components": [{"type": "Slider", "onValueChangedCalls": [{"target": {"ref": "panel"}, "method": "Toggle", "arg": 0.5}]}]})",
         f + "\"Slider\": field \"onValueChangedCalls\": item 0: method \"Toggle\" on \"Panel\" takes a boolean, got 0.5"},
        {"a component target's SetActive is its object's",
         R"({"id": "w", "components": [{"type": "Button", "onClickCalls": [{"target": {"ref": "panel", "component": "MenuPanel"}, "method": "SetActive", "arg": false}]}]})",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh world, so nothing a previous load created can be found by the
        // next one.
        World world;
        LoadResult r = LoadMenu(world, c.widget);
        if (c.error.empty()) EXPECT_TRUE(r) << r.error;
        else EXPECT_EQ(r.error, c.error);
    }
}

TEST_F(MethodCallLoad, SliderCallWithoutArgumentGetsTheNewValueAndAuthoredOnesKeepTheirs) {
    World world;
    LoadResult r = LoadMenu(world, R"({"id": "w", "name": "Volume", "components": [{"type": "Slider", "onValueChangedCalls": [
        {"target": {"ref": "panel"}, "method": "SetVolume"},
        {"target": {"ref": "panel"}, "method": "AddScore", "arg": 2}]}]})");
    ASSERT_TRUE(r) << r.error;
    auto* slider = RootNamed(world, "Volume")->GetComponent<Slider>();
    auto* panel = RootNamed(world, "Panel")->GetComponent<MenuPanel>();
    // One change of value fires both calls. SetVolume has no authored argument and gets 0.75;
    // AddScore keeps its authored 2, so the score ends at 2, which also shows that the call ran
    // once.
    slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(panel->volume, 0.75f);
    EXPECT_EQ(panel->score, 2);
}

TEST_F(MethodCallLoad, SetActiveOnAComponentTargetActsOnItsObject) {
    World world;
    GameObject* panel = world.CreateGameObject("panel");
    // The target is the Transform, which stands for any component here; the call must still switch
    // the object it belongs to.
    MethodCall hide{Ref<Object>(&panel->transform()), "SetActive", false};
    EXPECT_EQ(hide.Invoke(), 1);
    EXPECT_FALSE(panel->activeSelf());
    // The empty third member means that no argument was authored, which leaves room for the one
    // handed to Invoke.
    MethodCall show{Ref<Object>(panel), "SetActive", {}};
    EXPECT_EQ(show.Invoke(MethodArg(true)), 1) << "no authored argument: the widget's value";
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(MethodCallLoad, CallThatFindsItsTargetGoneOrNoMethodWarnsNamingIt) {
    World world;
    GameObject* panel = world.CreateGameObject("Panel");
    auto* menu = panel->AddComponent<MenuPanel>();
    GameObject* credits = world.CreateGameObject("Credits");
    // Bound while the object still exists and destroyed on the next line, so the call is left
    // holding a target that is gone.
    MethodCall gone{Ref<Object>(credits), "SetActive", true};
    world.DestroyImmediate(credits);
    // The opposite failure: the target is alive, but MenuPanel describes no method called "Quit".
    MethodCall missing{Ref<Object>(menu), "Quit", {}};
    // Created after the destruction, so the count below covers just the two Invoke calls, with one
    // warning for each.
    LogCapture log;
    EXPECT_EQ(gone.Invoke(), 0);
    EXPECT_EQ(missing.Invoke(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("call MenuPanel::Quit on \"Panel\"")) << "the component, the method and the object";
    EXPECT_TRUE(log.Contains("gone"));
}
