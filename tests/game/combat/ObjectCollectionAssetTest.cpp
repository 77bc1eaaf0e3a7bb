#include "game/combat/ObjectCollectionAsset.h"

#ifdef PB_OBJECT_COLLECTION
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

using DefaultNamespace::ObjectCollectionAsset;

TEST(ObjectCollectionAsset, PicksEveryItemAndAnItemListedTwiceTwiceAsOften) {
    engine::World world;
    auto* ammo = world.CreateGameObject("Ammo20");
    auto* health = world.CreateGameObject("Health15");
    ObjectCollectionAsset drops;
    drops.objectsData = {engine::TemplateRef(ammo), engine::TemplateRef(ammo), engine::TemplateRef(health)};
    engine::Random::InitState(7);
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) {
        engine::TemplateRef pick = drops.GetRandomObject();
        ASSERT_TRUE(pick);
        ++seen[pick.prototype()->name()];
    }
    EXPECT_NEAR(seen["Ammo20"], 2000, 120);
    EXPECT_NEAR(seen["Health15"], 1000, 120);
}

TEST(ObjectCollectionAsset, AnEmptyCollectionGivesNoneAndIsReportedWhenLoaded) {
    ObjectCollectionAsset empty;
    empty.SetPath("assets/collections/Drops_Empty.json");
    engine::LogCapture log;
    empty.OnValidate();
    EXPECT_TRUE(log.Contains("assets/collections/Drops_Empty.json"));
    EXPECT_TRUE(log.Contains("objectsData"));
    EXPECT_FALSE(empty.GetRandomObject());
}
#endif
