#include "engine/data/MethodCall.h"

#include <gtest/gtest.h>

#include "engine/data/DataFixtures.h"
#include "engine/data/Instantiate.h"
#include "engine/data/MethodTable.h"
#include "engine/data/SceneDump.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Rotation.h"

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
        world.StepFrames(2);
        TakeCalls();
    }
};

}  // namespace

TEST_F(MethodCallTest, ButtonBindingCallsTheMethodWithItsArgument) {
    EXPECT_EQ(button->onClick.Invoke(), 1);
    EXPECT_EQ(panel->title, "Pausa");
    world.Step(1.0f / 60);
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
    EXPECT_EQ(InvokeByName(panel->gameObject(), "SetActive", true), 1);
    EXPECT_TRUE(panel->gameObject().activeInHierarchy());
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"Panel.OnEnable"});
}

TEST_F(MethodCallTest, CallOnADestroyedTargetDoesNothing) {
    world.Destroy(&panel->gameObject());
    world.Step(1.0f / 60);
    EXPECT_FALSE(button->onClick.IsSet());
    EXPECT_EQ(button->onClick.Invoke(), 0);
}

TEST_F(MethodCallTest, CopiedButtonCallsTheCopiedPanelAndDumpsRoundTrip) {
    // A menu prefab: the button and its panel copied together keep calling each other.
    GameObject* menu = world.CreateGameObject("Menu");
    panel->transform().SetParent(&menu->transform());
    button->transform().SetParent(&menu->transform());
    GameObject* copy = Instantiate(*menu, Vector3(0, 0, 0), Rotation::Identity());
    auto* copiedButton = ChildAt(copy, "Button")->GetComponent<MenuButton>();
    auto* copiedPanel = ChildAt(copy, "Panel")->GetComponent<MenuPanel>();
    copiedButton->onClick.Invoke();
    EXPECT_EQ(copiedPanel->title, "Pausa");
    EXPECT_TRUE(panel->title.empty());
    EXPECT_EQ(copiedButton->onHold[3].arg, MethodArg(Ref<GameObject>(RootNamed(world, "Player")))) << "outside the copy: kept";

    Json dump = SceneDump::DumpHierarchy(*copy);
    const Json& onHold = dump["objects"][0]["children"][1]["components"][0]["onHold"];
    EXPECT_EQ(onHold[0], (Json{{"target", {{"ref", "Panel"}, {"component", "MenuPanel"}}}, {"method", "AddScore"}, {"arg", 3}}));
    EXPECT_EQ(onHold[4], (Json{{"target", {{"ref", "Panel"}}}, {"method", "Show"}}));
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
    EXPECT_FALSE(r.roots[0]->GetComponent<MenuButton>()->onClick.IsSet());
}
