// Level_1 as authored: the kept singletons, the rig's camera as the main camera, the level's
// ending and its coins, and El Tuerto's plaza at the end of the street whose battle ends the level.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TriggerCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiScreen.h"
#include "game/bosses/BossArea.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/BossBattle.h"
#include "game/combat/BTCPickup.h"
#include "game/flow/CanvasWin.h"
#include "game/flow/FakeLoading.h"
#include "game/flow/GameEnding.h"
#include "game/flow/GameOverManager.h"
#include "game/flow/SaveGame.h"
#include "game/flow/StartGame.h"
#include "tests/game/GameContent.h"

namespace {

TEST(LevelOneContent, StartsOnItsOwnAndEndsInTheBossPlaza) {
    gamecontent::GameContent content;
    // A new store replaces the current one, so progress saved earlier cannot change what the level
    // shows. The previous store is kept and put back at the end for the tests that follow in the
    // same process.
    auto previous = engine::PlayerPrefs::SetCurrent(std::make_unique<engine::PlayerPrefs>());
    {
        // The world lives in an inner block so that it is destroyed before the previous store
        // returns, and nothing done while it is torn down can reach that store.
        engine::World world;
        world.MakeCurrent();
        auto& scenes = world.GetSystem<engine::SceneManager>();
        ASSERT_TRUE(scenes.LoadSceneNow("Level_1"));
        EXPECT_EQ(scenes.activeSceneBuildIndex(), 2);

        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->transform().parent()->gameObject().name(), "CameraRig");
        ASSERT_NE(Save::SaveGame::Data(), nullptr) << "the level's own singletons stand in for the menu's";
        EXPECT_FALSE(DefaultNamespace::FakeLoading::IsBusy());

        auto* ending = world.FindFirstObjectOfType<DefaultNamespace::GameEnding>();
        ASSERT_NE(ending, nullptr);
        EXPECT_EQ(ending->level, 1);
        // The same 12 is the total in the first cell's label in the level selection tests, so
        // adding or removing a coin in the scene means changing the coins asset and both tests.
        EXPECT_EQ(world.FindObjectsOfType<BTCPickup>().size(), 12u) << "the level's coins as the coins asset counts them";
        auto* area = world.FindFirstObjectOfType<DefaultNamespace::BossArea>();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->gameObject().name(), "EntradaArena");
        auto* battle = world.FindFirstObjectOfType<DefaultNamespace::BossBattle>();
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(battle->gameEnding.Get(), ending) << "the boss's death ends the level through its ending";
        ASSERT_NE(battle->boss.Get(), nullptr);
        EXPECT_EQ(battle->boss->gameObject().name(), "El_Tuerto");
        EXPECT_FALSE(battle->isLastLevel);
        EXPECT_EQ(world.FindFirstObjectOfType<engine::TriggerCall>(), nullptr) << "no line at the street's end wins it any more";

        // Five seconds must cover the whole opening. The in-play buttons are checked only after
        // it, because StartGame keeps their panel from taking input until it has finished.
        world.RunFor(5.0);
        EXPECT_TRUE(world.FindFirstObjectOfType<DefaultNamespace::StartGame>()->finished());
        auto& ui = world.GetSystem<engine::UiScreen>();
        // The first button with the name decides. A name that matches no button also gives false,
        // so a false result does not tell a covered button from one that was not found.
        auto reachable = [&](const std::string& name) {
            for (auto* b : world.FindObjectsOfType<engine::Button>())
                if (b->gameObject().name() == name) return ui.PointFor(*b).has_value();
            return false;
        };
        for (const char* name : {"Fire", "Roll", "WeaponLeft", "WeaponRight", "Pause"})
            EXPECT_TRUE(reachable(name)) << name;
        EXPECT_FALSE(reachable("Grenade")) << "the first level starts without grenades, so their button is hidden";
        EXPECT_FALSE(reachable("Victoria_Menu")) << "the hidden victory panel takes no presses";
        EXPECT_NE(DefaultNamespace::GameOverManager::gameOverManager.Get(), nullptr);
        // The ending is triggered directly, without fighting the boss; the link from the battle to
        // this ending was checked above. The 4.1 s leave time for the victory panel to appear and
        // take over the screen.
        ending->FinishGame();
        world.RunFor(4.1);
        EXPECT_TRUE(world.FindFirstObjectOfType<DefaultNamespace::CanvasWin>()->isShown());
        EXPECT_TRUE(reachable("Victoria_Menu"));
        EXPECT_TRUE(reachable("Siguiente"));
        EXPECT_FALSE(reachable("Fire")) << "the victory panel covers the fight buttons";
    }
    // Reached on a normal run only: a failed ASSERT above returns from the test before this line.
    engine::PlayerPrefs::SetCurrent(std::move(previous));
}

}  // namespace
