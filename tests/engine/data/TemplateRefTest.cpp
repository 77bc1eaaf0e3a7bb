/*
 * Checks fields that name something to be copied: either a template file or an object already in
 * the scene. Both kinds go through Instantiate in the same way, while file() and prototype() tell
 * them apart. The other tests cover how FromFile shares a template between references, checks it
 * without touching the current world, and reports a bad path.
 */
#include "engine/data/TemplateRef.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/DataFixtures.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Rotation.h"

using namespace engine;
using namespace fixtures;

namespace {
struct TemplateRefTest : DataTest {
    World world;
};
}  // namespace

TEST_F(TemplateRefTest, FieldTakesATemplateFileOrAnObjectOfTheScene) {
    LoadResult r = SceneLoader(world).LoadSceneText(R"({"objects": [
        {"id": "shelf", "active": false, "children": [{"id": "proto", "name": "Proto", "components": [{"type": "Health"}]}]},
        {"id": "a", "components": [{"type": "Weapon", "bullet": {"ref": "proto"}}]},
        {"id": "b", "components": [{"type": "Weapon", "bullet": {"template": "templates/Bullet.json"}}]},
        {"id": "c", "components": [{"type": "Weapon", "bullet": null}]}]})",
                                                    "content/scenes/T.json");
    ASSERT_TRUE(r) << r.error;
    const TemplateRef& a = r.roots[1]->GetComponent<Weapon>()->bullet;
    const TemplateRef& b = r.roots[2]->GetComponent<Weapon>()->bullet;
    // A reference holds one kind or the other: a has a prototype and no file, while b below has a
    // file.
    EXPECT_EQ(a.prototype(), ChildAt(r.roots[0], "Proto"));
    EXPECT_EQ(a.file(), nullptr);
    ASSERT_NE(b.file(), nullptr);
    EXPECT_EQ(b.file()->path(), "templates/Bullet.json");
    EXPECT_TRUE(r.roots[3]->GetComponent<Weapon>()->bullet.IsNull());

    GameObject* copy = Instantiate(a, Vector3(0, 0, 0), Rotation::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Proto(Clone)");
    // Proto sits under the inactive shelf, but the copy isn't placed there, so nothing above it
    // switches it off.
    EXPECT_TRUE(copy->activeInHierarchy());
    GameObject* built = Instantiate(b, Vector3(0, 0, 0), Rotation::Identity());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name(), "Bullet(Clone)");
    EXPECT_EQ(built->GetComponent<Health>()->maxHealth, 1);
}

TEST_F(TemplateRefTest, TemplateFileIsReadOnceAndShared) {
    TemplateRef one = TemplateRef::FromFile("templates/Bullet.json");
    // The "." step is removed before the lookup, so both spellings lead to the same file.
    TemplateRef two = TemplateRef::FromFile("templates/./Bullet.json");
    // Both must be valid first; two empty references would also compare equal below.
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one.file(), two.file());
    EXPECT_EQ(one, two);
}

TEST_F(TemplateRefTest, TemplateThatNamesItselfInAFieldLoads) {
    TemplateRef respawner = TemplateRef::FromFile("templates/Respawner.json");
    ASSERT_TRUE(respawner);
    GameObject* copy = Instantiate(world, respawner, Vector3(0, 0, 0), Rotation::Identity());
    ASSERT_NE(copy, nullptr);
    // Naming its own file in a field is allowed because the field only refers to the template and
    // builds nothing. A template that holds itself as a child would never end, and the loader
    // refuses that.
    EXPECT_EQ(copy->GetComponent<Weapon>()->bullet.file(), respawner.file());
}

TEST_F(TemplateRefTest, CheckingATemplateLeavesTheCurrentWorldAlone) {
    // Gives Current() a known value, so a check that switched worlds and didn't switch back would
    // be noticed.
    world.MakeCurrent();
    const size_t before = world.objectCount();
    ASSERT_TRUE(TemplateRef::FromFile("templates/Enemy.json"));
    EXPECT_EQ(World::Current(), &world);
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_TRUE(TakeCalls().size() > 0) << "the check builds the template, running OnValidate only";
    for (auto& call : TakeCalls()) EXPECT_TRUE(call.ends_with(".OnValidate")) << call;
}

TEST_F(TemplateRefTest, PathProblemsAreReportedByFromFile) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"templates/Nope.json", "no such file: content/templates/Nope.json"},
        {"../templates/Bullet.json", "path \"../templates/Bullet.json\" leaves the content folder"},
        {"/templates/Bullet.json", "path \"/templates/Bullet.json\" is absolute; content paths are relative to the content folder"},
        {"assets/NotJson.json", "content/assets/NotJson.json: not valid JSON: parse error at line 2, column 1"},
    };
    for (auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(TemplateRef::FromFile(path));
        ASSERT_EQ(log.lines().size(), 1u);
        // Compares only the start, since a message may go on after the expected text.
        EXPECT_EQ(log.lines()[0].text.substr(0, error.size()), error) << log.lines()[0].text;
    }
}
