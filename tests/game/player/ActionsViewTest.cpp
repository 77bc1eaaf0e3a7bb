/*
 * Checks that changing weapons through the selection toggles the bullet counter object.
 */
#include "game/player/ActionsView.h"

#include <gtest/gtest.h>

#include "CombatTestScene.h"

using combattest::CombatScene;
using DefaultNamespace::ActionsView;

TEST(ActionsView, TheBulletCounterHidesForTheBatAndComesBackForAGun) {
    CombatScene s;
    engine::GameObject* counter = s.world.CreateGameObject("ContadorBalas");
    s.world.BeginCreationBatch();
    auto* view = s.world.CreateGameObject("Arma")->AddComponent<ActionsView>();
    view->weaponSelection = s.selection;
    view->weaponCounter = counter;
    s.world.EndCreationBatch();
    // The scene starts at index 0 of pistol, rifle, bat, so one step left wraps round to the last
    // entry, and one step right wraps back to the first.
    s.selection->ChangeWeaponToTheLeft();  // pistol -> bat
    ASSERT_EQ(s.selection->currentWeapon.Get(), static_cast<DefaultNamespace::WeaponBase*>(s.bat));
    EXPECT_FALSE(counter->activeSelf());
    s.selection->ChangeWeaponToTheRight();  // back to the pistol
    EXPECT_TRUE(counter->activeSelf());
}
