/*
 * Checks the main menu's two actions: play, which waits and then starts the loader on the first
 * level, and quit, which raises the application's quit request.
 */
#include "game/flow/MenuManager.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "game/flow/FakeLoading.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

TEST(MenuManager, PlayWaitsItsRealSecondsThenLoadsTheFirstLevelOnce) {
    FlowTestWorld f;
    FakeLoading* loader = f.MakeLoader();
    auto* menu = f.world.CreateGameObject("Principal")->AddComponent<MenuManager>();
    menu->timeToWaitInSeconds = 1;
    engine::Time::SetTimeScale(0);  // real time: a paused clock does not hold it
    menu->jugar();
    menu->jugar();
    // With a wait of 1 s the loader is still idle at 0.9 s and at work at 1.1 s.
    f.world.RunFor(0.9);
    EXPECT_FALSE(loader->isWorking);
    f.world.RunFor(0.2);
    EXPECT_TRUE(loader->isWorking);
    EXPECT_EQ(loader->sceneToLoad, "Level_1");
    int started = 0;
    // Added while the first load is running, so a second load started by the second press would
    // raise the count to 2 during the 5 s below.
    loader->onFinish().Add("count", [&] { ++started; });
    f.StepUntil([&] { return !loader->isWorking; });
    f.world.RunFor(5);
    EXPECT_EQ(started, 1) << "pressing play twice loads once";
}

TEST(MenuManager, QuitEndsTheRun) {
    FlowTestWorld f;
    // The request is static and outlasts the world, so it is cleared before and after the test.
    engine::Application::ClearQuitRequest();
    auto* menu = f.world.CreateGameObject("Principal")->AddComponent<MenuManager>();
    menu->salir();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(f.Logged("salir..."));
    engine::Application::ClearQuitRequest();
}

}  // namespace
