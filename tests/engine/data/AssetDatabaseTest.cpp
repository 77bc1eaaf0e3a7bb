/*
 * Loads assets through a shared cache and checks what comes back. A successful load is shared:
 * later requests, and scenes in different worlds, get the same object with its run-time changes. A
 * failed load returns a message naming the path at fault and adds nothing to the cache. Get asks
 * for a given class on top of this, and gives null with a log entry when the loaded asset is of
 * another class.
 */
#include "engine/data/AssetDatabase.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/DataFixtures.h"
#include "engine/data/SceneLoader.h"

using namespace engine;
using namespace fixtures;

namespace {
struct AssetDatabaseTest : DataTest {};
}  // namespace

TEST_F(AssetDatabaseTest, LoadsOnceAndSharesAcrossWorldsAndScenes) {
    auto stats = AssetDatabase::Get<Stats>("assets/Stats.json");
    ASSERT_NE(stats, nullptr);
    EXPECT_FLOAT_EQ(stats->speed, 3.5f);
    EXPECT_EQ(stats->lives, 2);
    EXPECT_EQ(stats->validated, 1) << "OnValidate runs once, after the fields";
    EXPECT_EQ(stats->path(), "assets/Stats.json");
    EXPECT_EQ(stats->name(), "Stats");
    stats->lives = 7;  // run-time changes carry over to every later user

    World first, second;
    ASSERT_TRUE(SceneLoader(first).LoadScene("scenes/First.json"));
    ASSERT_TRUE(SceneLoader(second).LoadScene("scenes/First.json"));
    auto* a = ChildAt(RootNamed(first, "Player"), "Rifle")->GetComponent<Weapon>();
    auto* b = ChildAt(RootNamed(second, "Player"), "Rifle")->GetComponent<Weapon>();
    EXPECT_EQ(a->stats, stats);
    EXPECT_EQ(b->stats, stats);
    EXPECT_EQ(b->stats->lives, 7);
    EXPECT_EQ(stats->validated, 1);
    // The look-up evens out the path first, so a "./" inside it still finds the same entry.
    EXPECT_TRUE(AssetDatabase::IsLoaded("assets/./Stats.json"));
}

TEST_F(AssetDatabaseTest, AssetsMayReferToEachOtherInACycle) {
    auto a = AssetDatabase::Get<Stats>("assets/LoopA.json");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->next, nullptr);
    EXPECT_EQ(a->next->lives, 2);
    // The reference back yields the very object that started the load rather than a second copy,
    // which is what closes the cycle.
    EXPECT_EQ(a->next->next, a);
    a->next->next.reset();  // break the cycle so the test leaks nothing
}

TEST_F(AssetDatabaseTest, FailuresNameTheFileAndAreNotCached) {
    // In the UsesBad case the error nests: the outer file and field come first, then the whole
    // message of the asset it refers to.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"assets/Nope.json", "no such file: content/assets/Nope.json"},
        {"assets/Unknown.json", "content/assets/Unknown.json: unknown asset type \"Nope\""},
        {"assets/BadStats.json", "content/assets/BadStats.json: field \"speed\": expected a number, got \"fast\""},
        {"assets/UsesBad.json",
         "content/assets/UsesBad.json: field \"next\": content/assets/BadStats.json: field \"speed\": expected a number, got \"fast\""},
        {"../Stats.json", "path \"../Stats.json\" leaves the content folder"},
    };
    for (auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        AssetDatabase::Result r = AssetDatabase::Load(path);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, error);
        EXPECT_EQ(AssetDatabase::loadedCount(), 0u) << "a failed load leaves nothing cached";
        EXPECT_EQ(AssetDatabase::Load(path).error, error) << "and is reported again";
    }
}

TEST_F(AssetDatabaseTest, GetOfTheWrongTypeGivesNoneAndLogs) {
    struct Other : Asset {
        // Returns the descriptor of Stats itself, so a match on Type() alone would let it through;
        // Get has to tell the real classes apart.
        const AssetType& Type() const override { return Stats::StaticType(); }
    };
    LogCapture log;
    EXPECT_EQ(AssetDatabase::Get<Other>("assets/Stats.json"), nullptr);
    EXPECT_TRUE(log.Contains("assets/Stats.json: the asset is a Stats"));
    EXPECT_NE(AssetDatabase::Get<Stats>("assets/Stats.json"), nullptr);
}
