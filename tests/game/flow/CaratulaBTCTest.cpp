/*
 * Checks that the coin counter follows the shared coin event and lets go of it when destroyed. The
 * event asset is held by the test, so it outlives the counter and can be raised again afterwards.
 */
#include "game/flow/CaratulaBTC.h"

#include <gtest/gtest.h>

#include <memory>

#include "FlowTestWorld.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "game/combat/BtcEventAsset.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

TEST(CaratulaBTC, CountsEveryCoinOfTheLevelAndStopsListeningWhenGone) {
    FlowTestWorld f;
    auto coins = std::make_shared<BtcEventAsset>();
    f.world.BeginCreationBatch();
    engine::GameObject* o = f.world.CreateGameObject("Monedas");
    auto* counter = o->AddComponent<CaratulaBTC>();
    counter->btcEventAsset = coins;
    counter->btcTxt = f.world.CreateGameObject("Texto", o)->AddComponent<engine::Text>();
    f.world.EndCreationBatch();

    coins->Invoke();
    coins->Invoke();
    coins->Invoke();
    EXPECT_EQ(counter->btcs, 3);
    EXPECT_EQ(counter->btcTxt->text(), "3");

    f.world.DestroyImmediate(o);
    // The asset still exists here; a listener left behind would be called on a destroyed counter.
    ASSERT_NO_FATAL_FAILURE(coins->Invoke());  // the next level's counter starts at 0 on its own
}

}  // namespace
