/*
 * Checks that a collection picks among its entries with equal chance, that an empty one gives
 * nothing and is reported, and that the game's collection files load with the expected number of
 * templates. The first two tests fill a collection in memory. The last goes through the build
 * settings and the asset database, which are global, so it resets them when it is done.
 */
#include "game/combat/ObjectCollectionAsset.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Tags.h"
#include "engine/data/TemplateFile.h"
#include "engine/scene/BuildSettings.h"
#include "engine/math/Random.h"

using DefaultNamespace::ObjectCollectionAsset;

TEST(ObjectCollectionAsset, PicksEveryItemAndAnItemListedTwiceTwiceAsOften) {
    engine::World world;
    auto* ammo = world.CreateGameObject("Ammo20");
    auto* health = world.CreateGameObject("Health15");
    ObjectCollectionAsset drops;
    // An item's weight is the number of times it is listed: two of three entries make about 2000
    // of 3000 picks.
    drops.objectsData = {engine::TemplateRef(ammo), engine::TemplateRef(ammo), engine::TemplateRef(health)};
    // A fixed seed gives the same picks on each run, so the tolerance below cannot fail by chance.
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
    // The report names the collection by its path, so one has to be set first.
    empty.SetPath("assets/collections/Drops_Empty.json");
    engine::LogCapture log;
    empty.OnValidate();
    EXPECT_TRUE(log.Contains("assets/collections/Drops_Empty.json"));
    EXPECT_TRUE(log.Contains("objectsData"));
    EXPECT_FALSE(empty.GetRandomObject());
}

TEST(ObjectCollectionAsset, EveryDropAndGiftCollectionOfTheGameLoadsWithItsTemplates) {
    engine::BuildSettings settings;
    std::string error;
    ASSERT_TRUE(engine::BuildSettings::Load("build.json", settings, error)) << error;
    settings.Apply();
    struct Row {
        const char* file;
        size_t count;
    } rows[] = {{"assets/collections/Drops_L1.json", 3}, {"assets/collections/Drops_L2.json", 4},
                {"assets/collections/Drops_L4.json", 5}, {"assets/collections/Drops_Z.json", 5},
                {"assets/collections/Gift_L1.json", 2},  {"assets/collections/Gift_Z.json", 3}};
    for (const Row& r : rows) {
        auto collection = engine::AssetDatabase::Get<ObjectCollectionAsset>(r.file);
        ASSERT_TRUE(collection) << r.file;
        EXPECT_EQ(collection->objectsData.size(), r.count) << r.file;
        // Items must refer to template files, unlike the first test's, which wrap live objects.
        for (const engine::TemplateRef& item : collection->objectsData) EXPECT_TRUE(item.file()) << r.file;
    }
    engine::Tags::ResetToDefaults();
    engine::Layers::ResetToDefaults();
    engine::AssetDatabase::Clear();
    engine::TemplateFile::ClearCache();
}
