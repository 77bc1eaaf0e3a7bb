/*
 * Checks an object that is shown while the player is inside a trigger volume and hidden 3 s after
 * the player is gone. The player is moved by setting its position, and short runs let the trigger
 * notice it.
 */
#include "game/props/ActivarDesactivarHojas.h"

#include <gtest/gtest.h>

#include "PropScene.h"

using props::PropScene;

namespace {

struct LeavesScene : PropScene {
    engine::GameObject* leaves = world.CreateGameObject("Hojas");
    ActivarDesactivarHojas* prop = Volume("Arbol", {0, 0, 0}, {4, 4, 4})->AddComponent<ActivarDesactivarHojas>();
    engine::GameObject* player = Walker("Player", "Player", {0, 0, -20});
    LeavesScene() { prop->objetoParaActivar = leaves; }
};

TEST(ActivarDesactivarHojas, StartingWithThePlayerAwayItHidesItsObjectAfterTheDelay) {
    LeavesScene s;
    // 2.9 s and then 0.2 s bracket the 3 s delay from both sides.
    s.Run(2.9);
    EXPECT_TRUE(s.leaves->activeSelf()) << "shown at the start, hidden only after 3 s";
    s.Run(0.2);
    EXPECT_FALSE(s.leaves->activeSelf());
}

TEST(ActivarDesactivarHojas, ShownWhileThePlayerIsInsideAndGoneThreeSecondsAfterItLeaves) {
    LeavesScene s;
    // Hidden by hand, so that being visible later proves the entry showed it.
    s.leaves->SetActive(false);
    s.player->transform().SetPosition({0, 0, 0});
    s.Run(0.1);
    ASSERT_TRUE(s.prop->playerEnRango());
    s.Run(4.0);  // the hidings scheduled before it came in have run out
    EXPECT_TRUE(s.leaves->activeSelf());
    s.player->transform().SetPosition({0, 0, -20});
    s.Run(0.1);
    EXPECT_FALSE(s.prop->playerEnRango());
    // With the 0.1 s above this makes 2.9 s since the player left; the next 0.2 s pass the limit.
    s.Run(2.8);
    EXPECT_TRUE(s.leaves->activeSelf());
    s.Run(0.2);
    EXPECT_FALSE(s.leaves->activeSelf());
}

}  // namespace
