/*
 * Checks the player's data asset: refilling its running values at level start, telling whether
 * grenades are left, and reading authored values from JSON. The last test loads the shipped
 * content files through the asset registry and pins the start values of each, so a change to one
 * of those files needs the same change in the table here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "game/player/PlayerData.h"

using DefaultNamespace::PlayerData;

namespace {

// Data files here name no objects or other assets.
struct NoReferences : engine::LoadContext {
    engine::Object* ResolveReference(const engine::Json&) override { return nullptr; }
    std::shared_ptr<engine::Asset> ResolveAsset(const engine::Json&) override { return nullptr; }
};

}  // namespace

TEST(PlayerData, InitializeRefillsWhateverThePreviousLevelLeft) {
    PlayerData data;
    data.maxHealth = 120;
    data.startBullets = 90;
    data.startGranades = 3;
    // The leftovers lie both below and above the start values (health 7 of 120, bullets 250
    // against 90), so the test fails if Initialize only tops up or only caps.
    data.currentHealth = 7;
    data.currentBullets = 250;
    data.currentGranades = 0;
    data.Initialize();
    EXPECT_FLOAT_EQ(data.currentHealth, 120);
    EXPECT_EQ(data.currentBullets, 90);
    EXPECT_EQ(data.currentGranades, 3);
}

TEST(PlayerData, HasGrenadesOnlyWhileSomeAreLeft) {
    PlayerData data;
    // A negative count must read as empty too, so a test for "not zero" would not be enough.
    for (int count : {-1, 0}) {
        data.currentGranades = count;
        EXPECT_FALSE(data.HasGrenades()) << count;
    }
    data.currentGranades = 1;
    EXPECT_TRUE(data.HasGrenades());
}

TEST(PlayerData, LoadsTheAuthoredStartValuesAndRefusesRunTimeOnes) {
    NoReferences ctx;
    PlayerData data;
    // The document carries its "type" key along, as content files do, and Load has to accept it
    // beside the real fields.
    data.Load(engine::Json::parse(R"({"type": "PlayerData", "maxHealth": 150, "startBullets": 120, "startGranades": 4})"),
              ctx);
    EXPECT_EQ(data.maxHealth, 150);
    EXPECT_EQ(data.startBullets, 120);
    EXPECT_EQ(data.startGranades, 4);

    PlayerData other;
    // Running values are not authored, so naming one is an error, not something silently ignored.
    // A value of the wrong kind raises the same FieldError.
    EXPECT_THROW(other.Load(engine::Json::parse(R"({"currentBullets": 5})"), ctx), engine::FieldError);
    EXPECT_THROW(other.Load(engine::Json::parse(R"({"maxHealth": "lots"})"), ctx), engine::FieldError);
}

namespace {

// Loads a content file by what it declares: its "type" picks the registered asset type, which
// creates the object that then reads the same document.
std::shared_ptr<engine::Asset> LoadContentAsset(const std::string& relative) {
    std::ifstream in(std::string(PB_CONTENT_DIR) + "/" + relative);
    EXPECT_TRUE(in) << relative;
    engine::Json doc = engine::Json::parse(in);
    const engine::AssetType* type = engine::AssetRegistry::Find(doc.at("type").get<std::string>());
    EXPECT_TRUE(type) << relative;
    // EXPECT_TRUE does not leave the function, so a null type has to be caught here before it is
    // used.
    if (!type) return nullptr;
    auto asset = type->create();
    NoReferences ctx;
    asset->Load(doc, ctx);
    return asset;
}

}  // namespace

TEST(PlayerData, EachSceneWithTheStoryPlayerHasItsOwnStartValues) {
    struct Row {
        const char* file;
        int health, bullets, grenades;
    } rows[] = {
        {"assets/PlayerData.json", 100, 60, 0},
        {"assets/player/PlayerData_L1.json", 100, 60, 0},  // no grenades in the first level
        {"assets/player/PlayerData_L2.json", 100, 80, 2},
        {"assets/player/PlayerData_L3.json", 120, 90, 3},
        {"assets/player/PlayerData_L4.json", 120, 100, 3},
        {"assets/player/PlayerData_L5.json", 150, 120, 4},
        {"assets/player/PlayerData_Z.json", 150, 200, 5},
    };
    for (const Row& r : rows) {
        // The cast gives null both for a failed load and for an asset of another type, and the
        // assertion below then names the file.
        auto data = std::dynamic_pointer_cast<PlayerData>(LoadContentAsset(r.file));
        ASSERT_TRUE(data) << r.file;
        EXPECT_EQ(data->maxHealth, r.health) << r.file;
        EXPECT_EQ(data->startBullets, r.bullets) << r.file;
        EXPECT_EQ(data->startGranades, r.grenades) << r.file;
    }
}
