/*
 * Checks the two ways Salir_A_Menu changes the scene within a frame: entering its trigger loads
 * the next scene, and its menu call loads Menu.
 */
#include "game/flow/Salir_A_Menu.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

TEST(Salir_A_Menu, AnythingEnteringLoadsTheNextSceneAtOnce) {
    FlowTestWorld f;
    ASSERT_TRUE(f.scenes().LoadSceneNow("Menu"));
    engine::GameObject* gate = f.world.CreateGameObject("IntroGate");
    auto* exit = gate->AddComponent<Salir_A_Menu>();
    auto* key = f.world.CreateGameObject("IntroGateKey")->AddComponent<engine::BoxCollider>();
    exit->OnTriggerEnter(*key);
    // Both requests must end in Intro, the scene after Menu; if each moved on by one, a later
    // scene would be active.
    exit->OnTriggerEnter(*key);  // a second collider in the same step asks again
    f.Frames(1);
    EXPECT_EQ(f.scenes().activeSceneName(), "Intro");
}

TEST(Salir_A_Menu, TheMenuButtonLoadsTheMenuAtOnce) {
    FlowTestWorld f;
    ASSERT_TRUE(f.scenes().LoadSceneNow("Creditos"));
    auto* exit = f.world.CreateGameObject("Volver")->AddComponent<Salir_A_Menu>();
    // Called directly, as a button's listener would call it.
    exit->menu();
    f.Frames(1);
    EXPECT_EQ(f.scenes().activeSceneName(), "Menu");
}

}  // namespace
