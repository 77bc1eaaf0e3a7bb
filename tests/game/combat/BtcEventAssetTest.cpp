/*
 * Checks that a shared coin event can be raised with or without listeners, and that it forgets a
 * listener that removes itself or goes with its scene. The counter component stands in for a
 * listener and is owned by a world, while the event lives outside it. The last test goes through
 * the asset registry instead, from the type named in the content file to a created object.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "game/combat/BtcEventAsset.h"

using DefaultNamespace::BtcEventAsset;

namespace {

class CoinCounter : public engine::Behaviour {
    PB_COMPONENT(CoinCounter)
public:
    int coins = 0;
    void OnGrab() { ++coins; }
};
PB_REGISTER_COMPONENT(CoinCounter)

}  // namespace

TEST(BtcEventAsset, RaisingWithNoListenerIsHarmless) {
    BtcEventAsset coins;
    // An event nobody listens to still counts one handler, so "no listeners" reads as 1 here and
    // in the unload test.
    EXPECT_EQ(coins.OnGrabBTC.Count(), 1u);  // the do-nothing handler
    coins.Invoke();
}

TEST(BtcEventAsset, AListenerCountsUntilItRemovesItself) {
    engine::World world;
    auto* counter = world.CreateGameObject("Counter")->AddComponent<CoinCounter>();
    BtcEventAsset coins;
    coins.AddListener(counter, &CoinCounter::OnGrab);
    coins.Invoke();
    coins.Invoke();
    coins.RemoveListener(counter, &CoinCounter::OnGrab);
    coins.Invoke();
    EXPECT_EQ(counter->coins, 2);
}

TEST(BtcEventAsset, ACounterFromAnUnloadedSceneIsNeverCalled) {
    engine::World world;
    auto* counter = world.CreateGameObject("Counter")->AddComponent<CoinCounter>();
    BtcEventAsset coins;  // outlives the scene, as the shared asset does
    coins.AddListener(counter, &CoinCounter::OnGrab);
    world.UnloadScene(0);
    coins.Invoke();  // would call into a freed counter if the handler were kept
    EXPECT_EQ(coins.OnGrabBTC.Count(), 1u);
}

TEST(BtcEventAsset, TheSharedCoinEventFileNamesItsType) {
    std::ifstream in(std::string(PB_CONTENT_DIR) + "/assets/BtcEvent.json");
    ASSERT_TRUE(in);
    engine::Json doc = engine::Json::parse(in);
    const engine::AssetType* type = engine::AssetRegistry::Find(doc.at("type").get<std::string>());
    ASSERT_TRUE(type);
    // The cast gives null unless the registered factory really builds this class, so a wrong type
    // name in the file fails here.
    EXPECT_TRUE(std::dynamic_pointer_cast<BtcEventAsset>(type->create()));
}
