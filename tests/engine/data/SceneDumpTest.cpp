/*
 * Checks that a live world can be written out as scene JSON and loaded back without losing
 * hierarchy, field values or references. The main test loads a scene, changes a value at run time,
 * dumps it, loads the dump into a second world and dumps that again; Near then compares the two
 * dumps, and single references are checked by pointer. The other test looks at the JSON itself:
 * how ids are made and how the different kinds of reference are written.
 */
#include "engine/data/SceneDump.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/DataFixtures.h"
#include "engine/data/SceneLoader.h"

using namespace engine;
using namespace fixtures;

namespace {

struct SceneDumpTest : DataTest {};

// Equal JSON, numbers within a rounding error (rotations go through Euler angles both ways).
testing::AssertionResult Near(const Json& a, const Json& b, const std::string& at = "") {
    // Numbers are handled before the type check, because an integer 1 and a floating-point 1.0
    // have different JSON types and would otherwise count as unequal. The tolerance is absolute:
    // 0.25 and 0.25005 match, 0.25 and 0.2502 don't.
    if (a.is_number() && b.is_number()) {
        if (std::fabs(a.get<double>() - b.get<double>()) < 1e-4) return testing::AssertionSuccess();
        return testing::AssertionFailure() << at << ": " << a << " vs " << b;
    }
    if (a.type() != b.type()) return testing::AssertionFailure() << at << ": " << a << " vs " << b;
    if (a.is_array()) {
        if (a.size() != b.size()) return testing::AssertionFailure() << at << ": sizes " << a.size() << " vs " << b.size();
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = Near(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return testing::AssertionSuccess();
    }
    if (a.is_object()) {
        // With equal sizes, finding each key of a in b proves that the key sets are the same, so b
        // needs no walk of its own.
        if (a.size() != b.size()) return testing::AssertionFailure() << at << ": keys " << a.dump() << " vs " << b.dump();
        for (auto it = a.begin(); it != a.end(); ++it) {
            // Must come before b[it.key()]: on a const JSON object, indexing a key that isn't
            // there is undefined behaviour.
            if (!b.contains(it.key())) return testing::AssertionFailure() << at << ": no " << it.key();
            if (auto r = Near(*it, b[it.key()], at + "." + it.key()); !r) return r;
        }
        return testing::AssertionSuccess();
    }
    if (a == b) return testing::AssertionSuccess();
    return testing::AssertionFailure() << at << ": " << a << " vs " << b;
}

}  // namespace

TEST_F(SceneDumpTest, DumpLoadsBackIntoTheSameHierarchyValuesAndReferences) {
    World original;
    ASSERT_TRUE(SceneLoader(original).LoadScene("scenes/First.json"));
    // A value that differs from the scene file, so the test fails if the dump copies the file's
    // data instead of reading the live component.
    ChildAt(RootNamed(original, "Player"), "Rifle")->GetComponent<Weapon>()->kick = Vector3(0.25f, -1, 3);  // a run-time change
    Json dump = SceneDump::DumpScene(original, original.activeScene());

    World reloaded;
    LoadResult r = SceneLoader(reloaded).LoadSceneJson(dump, "content/scenes/Dump.json");
    ASSERT_TRUE(r) << r.error << "\n" << dump.dump(2);
    EXPECT_EQ(reloaded.objectCount(), original.objectCount());
    // Dumping the reloaded world covers every value the dump holds, including those not checked
    // one by one below.
    EXPECT_TRUE(Near(SceneDump::DumpScene(reloaded, reloaded.activeScene()), dump));

    // References point into the reloaded world, at the same places.
    GameObject* player = RootNamed(reloaded, "Player");
    GameObject* enemy = RootNamed(reloaded, "Enemy");
    auto* weapon = ChildAt(player, "Rifle")->GetComponent<Weapon>();
    EXPECT_EQ(weapon->camera.Get(), RootNamed(reloaded, "MainCamera"));
    EXPECT_EQ(weapon->muzzle.Get(), &ChildAt(player, "Rifle/Muzzle")->transform());
    EXPECT_EQ(weapon->owner.Get(), player->GetComponent<Health>());
    EXPECT_EQ(weapon->points[1].Get(), &ChildAt(player, "Rifle/Grip")->transform());
    // Pointer equality: the reloaded weapon uses the database's shared asset, not a copy of it.
    EXPECT_EQ(weapon->stats, AssetDatabase::Get<Stats>("assets/Stats.json"));
    EXPECT_EQ(weapon->bullet.file()->path(), "templates/Bullet.json");
    EXPECT_EQ(weapon->mode, Mode::Auto);
    EXPECT_EQ(weapon->kick, Vector3(0.25f, -1, 3));
    auto* aim = RootNamed(reloaded, "Aim")->GetComponent<Weapon>();
    EXPECT_EQ(aim->muzzle.Get(), &ChildAt(enemy, "Rifle/Muzzle")->transform());
    EXPECT_EQ(aim->owner.Get(), enemy->GetComponent<Health>());
    EXPECT_EQ(ChildAt(enemy, "Rifle")->GetComponent<Weapon>()->mode, Mode::Burst);
    EXPECT_EQ(enemy->tag(), "Enemy");
    EXPECT_EQ(enemy->layer(), 10);
    EXPECT_FALSE(RootNamed(reloaded, "Prototipos")->activeSelf());
    EXPECT_FALSE(RootNamed(reloaded, "Hud")->GetComponent<Recorded>()->enabled());
}

TEST_F(SceneDumpTest, IdsComeFromNamesAndOutsideReferencesAreNone) {
    World world;
    ASSERT_TRUE(SceneLoader(world).LoadScene("scenes/First.json"));
    // Only Player's subtree is dumped, so the camera, another root, falls outside it.
    Json dump = SceneDump::DumpHierarchy(*RootNamed(world, "Player"));
    ASSERT_EQ(dump["objects"].size(), 1u);
    const Json& player = dump["objects"][0];
    EXPECT_EQ(player["id"], "Player");
    const Json& rifle = player["children"][0];
    EXPECT_EQ(rifle["id"], "Rifle");
    const Json& weapon = rifle["components"][0];
    EXPECT_EQ(weapon["type"], "Weapon");
    EXPECT_EQ(weapon["muzzle"], (Json{{"ref", "Muzzle"}}));
    // A field of a component type also names the component, while the Transform field above needs
    // only the object's id.
    EXPECT_EQ(weapon["owner"], (Json{{"ref", "Player"}, {"component", "Health"}}));
    EXPECT_TRUE(weapon["camera"].is_null()) << "the camera is not part of the dump";
    EXPECT_EQ(weapon["stats"], (Json{{"asset", "assets/Stats.json"}}));
    EXPECT_EQ(weapon["mode"], "Auto");
    EXPECT_EQ(player["layer"], "Player");

    // Two objects of one name get distinct ids.
    GameObject* a = world.CreateGameObject("Twin");
    world.CreateGameObject("Twin", a);
    Json twins = SceneDump::DumpHierarchy(*a);
    EXPECT_EQ(twins["objects"][0]["id"], "Twin");
    // The loader refuses duplicate ids within a file, so the second Twin needs a suffix for the
    // dump to load again.
    EXPECT_EQ(twins["objects"][0]["children"][0]["id"], "Twin_2");
}
