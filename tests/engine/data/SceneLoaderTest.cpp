/*
 * Checks loading scene JSON into a World, from a file or from text. A load builds the objects,
 * sets their fields and references, runs OnValidate, and only then wakes anything; PrepareScene
 * stops before the waking, and Wake or Discard finishes the job. The tests follow that path
 * through templates, overrides and references, then check that a failed load reports its error and
 * leaves no objects or callbacks behind. The recorded callback names, read through Calls and
 * TakeCalls, are how the order is seen.
 */
#include "engine/data/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/DataFixtures.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"

using namespace engine;
using namespace fixtures;

namespace {

// GoogleTest makes a new fixture for each test, so world starts empty every time; the checks for
// an object count of 0 depend on that.
struct SceneLoaderTest : DataTest {
    World world;
};

// Copies the recorded calls without the OnValidate ones and leaves the record itself as it is.
// Validation may run during a load that fails later, so a check that nothing woke has to leave it
// out.
std::vector<std::string> LifecycleCalls() {
    std::vector<std::string> out;
    for (auto& c : Calls())
        if (!c.ends_with(".OnValidate")) out.push_back(c);
    return out;
}

// Gives the position of the first match, or -1 when the call was never recorded, so the result
// serves both to compare order and to test for absence.
int IndexOf(const std::vector<std::string>& calls, const std::string& call) {
    auto it = std::find(calls.begin(), calls.end(), call);
    return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
}

}  // namespace

TEST_F(SceneLoaderTest, LoadsObjectsValuesAndReferences) {
    LoadResult r = SceneLoader(world).LoadScene("scenes/First.json");
    ASSERT_TRUE(r) << r.error;
    // The six are Player, MainCamera, Enemy, Aim, Prototipos and Hud, each looked up by name
    // below. ASSERT is used because nothing after it makes sense if the load went wrong.
    ASSERT_EQ(r.roots.size(), 6u);

    GameObject* player = RootNamed(world, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->layer(), 9);
    EXPECT_TRUE(Vec3::Equal(player->transform().localPosition(), Vector3(1, 0, 2)));
    EXPECT_TRUE(Vec3::Equal(player->transform().localScale(), Vector3(1, 2, 1)));
    auto* health = player->GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->maxHealth, 150);
    EXPECT_FLOAT_EQ(health->regen, 0.5f);
    EXPECT_EQ(health->label, "hero");
    EXPECT_FALSE(health->invulnerable) << "a field left out keeps the class default";

    GameObject* camera = RootNamed(world, "MainCamera");
    ASSERT_NE(camera, nullptr);
    // Compares the angle between the two rotations with a small tolerance, which leaves room for
    // rounding in the conversion from Euler angles.
    EXPECT_LT(Rotation::Angle(camera->transform().localRotation(), Rotation::Euler(12, 0, 0)), 1e-3f);

    // The rifle template under the player: the template's own values, then the scene's overrides.
    GameObject* rifle = ChildAt(player, "Rifle");
    ASSERT_NE(rifle, nullptr);
    EXPECT_TRUE(Vec3::Equal(rifle->transform().localPosition(), Vector3(0.3f, 1.2f, 0.4f)));
    auto* weapon = rifle->GetComponent<Weapon>();
    ASSERT_NE(weapon, nullptr);
    // The muzzle is the one under this rifle. Several instances of the same template are in the
    // scene, so a reference resolved to another instance would show up here.
    EXPECT_EQ(weapon->muzzle.Get(), &ChildAt(rifle, "Muzzle")->transform());
    EXPECT_EQ(weapon->camera.Get(), camera);
    EXPECT_EQ(weapon->owner.Get(), health) << "a reference to an object gives its component of the field's type";
    ASSERT_EQ(weapon->points.size(), 2u);
    EXPECT_EQ(weapon->points[1].Get(), &ChildAt(rifle, "Grip")->transform());
    EXPECT_EQ(weapon->mode, Mode::Auto);
    // Channels run from 0 to 1: a green byte of 128 becomes 128 / 255, about 0.502.
    EXPECT_EQ(weapon->tint, (Color{1, 128 / 255.0f, 0, 1}));
    // Bits 0 and 10 are set, which makes 1 + 1024 = 1025.
    EXPECT_EQ(weapon->hits.value, (1u << 0) | (1u << 10));
    EXPECT_TRUE(Vec3::Equal(weapon->kick, Vector3(0, 0.1f, -0.2f)));
    EXPECT_FLOAT_EQ(weapon->spread.angle, 4.5f);
    EXPECT_EQ(weapon->spread.pellets, 3);
    ASSERT_NE(weapon->stats, nullptr);
    EXPECT_FLOAT_EQ(weapon->stats->speed, 3.5f);
    ASSERT_NE(weapon->bullet.file(), nullptr);
    EXPECT_EQ(weapon->bullet.file()->path(), "templates/Bullet.json");

    // The enemy template nests the rifle; the scene overrides the nested weapon and the muzzle.
    GameObject* enemy = RootNamed(world, "Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->tag(), "Enemy");
    EXPECT_EQ(enemy->layer(), 10);
    auto* enemyWeapon = ChildAt(enemy, "Rifle")->GetComponent<Weapon>();
    EXPECT_EQ(enemyWeapon->mode, Mode::Burst);
    EXPECT_EQ(enemyWeapon->owner.Get(), enemy->GetComponent<Health>()) << "the template's own reference, to its own root";
    EXPECT_TRUE(Vec3::Equal(ChildAt(enemy, "Rifle/Muzzle")->transform().localPosition(), Vector3(0, 0.05f, 0.9f)));
    EXPECT_EQ(enemyWeapon->stats, weapon->stats) << "one asset, shared";

    // The scene names objects inside template instances as "instance/local".
    auto* aim = RootNamed(world, "Aim")->GetComponent<Weapon>();
    EXPECT_EQ(aim->muzzle.Get(), &ChildAt(enemy, "Rifle/Muzzle")->transform());
    EXPECT_EQ(aim->owner.Get(), enemy->GetComponent<Health>());

    // The prototype sits under an inactive root and never woke.
    GameObject* prototypes = RootNamed(world, "Prototipos");
    EXPECT_FALSE(prototypes->activeSelf());
    auto* proto = ChildAt(prototypes, "Rifle")->GetComponent<Weapon>();
    EXPECT_FALSE(proto->awakened());
    // The rifle's own flag is on; only the inactive parent keeps it asleep. A copy made outside
    // that parent can therefore be active at once.
    EXPECT_TRUE(ChildAt(prototypes, "Rifle")->activeSelf());

    EXPECT_FALSE(RootNamed(world, "Hud")->GetComponent<Recorded>()->enabled());
}

TEST_F(SceneLoaderTest, EveryValueIsSetAndValidatedBeforeAnythingWakes) {
    LoadResult r = SceneLoader(world).LoadScene("scenes/First.json");
    ASSERT_TRUE(r) << r.error;
    auto calls = TakeCalls();
    // Both start at values no real position can take: -1 for no validation seen, and the list's
    // size for no Awake seen. For the calls A.OnValidate, B.OnValidate, A.Awake the loop ends with
    // lastValidate 1 and firstAwake 2.
    int lastValidate = -1, firstAwake = static_cast<int>(calls.size());
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        if (calls[i].ends_with(".OnValidate")) lastValidate = i;
        if (calls[i].ends_with(".Awake")) firstAwake = std::min(firstAwake, i);
    }
    ASSERT_GE(lastValidate, 0);
    // One comparison covers all objects: if the last validation precedes the first Awake, no
    // object woke while another was still being filled in. The Hud.Awake check below makes sure
    // that at least one Awake was recorded.
    EXPECT_LT(lastValidate, firstAwake);
    EXPECT_GE(IndexOf(calls, "Rifle.OnValidate"), 0) << "prototypes are validated too";
    // Awake may use references, so they must be resolved before it runs, not merely by the end of
    // the load.
    EXPECT_TRUE(ChildAt(RootNamed(world, "Player"), "Rifle")->GetComponent<Weapon>()->muzzleSetAtAwake);
    EXPECT_EQ(IndexOf(calls, "Hud.OnEnable"), -1) << "a disabled component wakes without OnEnable";
    EXPECT_GE(IndexOf(calls, "Hud.Awake"), 0);
}

TEST_F(SceneLoaderTest, OnValidateDerivesValues) {
    LoadResult r = SceneLoader(world).LoadSceneText(
        R"({"objects": [{"id": "c", "components": [{"type": "Checked", "radius": 1.5}]}]})", "content/scenes/T.json");
    ASSERT_TRUE(r) << r.error;
    // The text sets only radius; OnValidate runs after the fields are set and works out the
    // diameter, 1.5 * 2 = 3.
    EXPECT_FLOAT_EQ(r.roots[0]->GetComponent<Checked>()->diameter, 3.0f);
}

TEST_F(SceneLoaderTest, AddsComponentsAndChildrenToATemplateInstance) {
    // An instance is changed in two ways here. Entries in "components" alter what the template
    // already has, while "addComponents" and "children" add to it. "overrides" reaches objects
    // inside the template by their ids there, so "grip" still finds the object that the same entry
    // renames to Stock.
    LoadResult r = SceneLoader(world).LoadSceneText(R"({"objects": [
        {"template": "templates/Rifle.json", "id": "g", "name": "Shotgun", "active": false,
         "components": [{"type": "Weapon", "index": 0, "spread": {"angle": 20, "pellets": 8}}],
         "addComponents": [{"type": "Health", "maxHealth": 5}],
         "children": [{"id": "scope", "name": "Scope"}],
         "overrides": {"grip": {"name": "Stock", "addComponents": [{"type": "Recorded"}]}}},
        {"id": "user", "components": [{"type": "Weapon", "muzzle": {"ref": "scope"}}]}]})",
                                                    "content/scenes/T.json");
    ASSERT_TRUE(r) << r.error;
    GameObject* gun = r.roots[0];
    EXPECT_EQ(gun->name(), "Shotgun");
    EXPECT_FALSE(gun->activeSelf());
    // The template's own Weapon was altered; no second one was added with these values.
    EXPECT_EQ(gun->GetComponent<Weapon>()->spread.pellets, 8);
    EXPECT_EQ(gun->GetComponent<Weapon>()->mode, Mode::Auto) << "fields the override leaves out keep the template's";
    EXPECT_EQ(gun->GetComponent<Health>()->maxHealth, 5);
    // ChildAt goes by name, so the lookup needs the new name, not the id "grip".
    EXPECT_NE(ChildAt(gun, "Stock")->GetComponent<Recorded>(), nullptr);
    EXPECT_EQ(r.roots[1]->GetComponent<Weapon>()->muzzle.Get(), &ChildAt(gun, "Scope")->transform())
        << "objects added to an instance belong to the enclosing file's ids";
}

TEST_F(SceneLoaderTest, MalformedInputGivesOneErrorAndLeavesTheWorldAsItWas) {
    // Cases are filled in by position, so the order of these members matters: a fourth value sets
    // whole and a fifth sets prefix. Left out, both stay false.
    struct Case {
        const char* what;
        std::string text;  // a whole file, or the objects that follow a valid one
        std::string error;
        bool whole = false;
        // Set when the real message goes on after the expected text. It is used for the JSON
        // syntax error, whose text is 13 characters long, so the parser stops at column 14, just
        // past the end.
        bool prefix = false;
    };
    const std::string f = "content/scenes/Level_1.json: ";
    // Builds a chain of 71 objects, d0 to d70, each the only child of the one before. Depth counts
    // from 0 at d0, so d64 is still accepted and d65 is the first beyond the limit of 64, which is
    // why the expected error names it.
    std::string deep = R"({"id": "d0")";
    for (int i = 1; i <= 70; ++i) deep += R"(, "children": [{"id": "d)" + std::to_string(i) + "\"";
    for (int i = 1; i <= 70; ++i) deep += "}]";
    deep += "}";
    // Messages read from the outside in: file, object, component, field, problem. A list item or
    // nested record adds its own step after the field. An error inside an instantiated template
    // starts with the template's file and puts the using object in parentheses at the end; when a
    // field merely names a broken template or asset, the scene file stays in front and the other
    // file's message follows the field. The wording is compared exactly, so changing a loader
    // message means changing its case here.
    const std::vector<Case> cases = {
        {"not JSON", R"({"objects": [)", f + "not valid JSON: parse error at line 1, column 14", true, true},
        {"no objects list", R"({"objects": {}})", f + "field \"objects\": expected a list, got an object", true},
        {"unknown top-level key", R"({"objects": [], "lights": 2})", f + "unknown key \"lights\" (a scene holds \"objects\")", true},
        {"unknown component type", R"({"id": "enemy_3", "components": [{"type": "EnemyKnife"}]})",
         f + "object \"enemy_3\": unknown component type \"EnemyKnife\""},
        {"unknown field", R"({"id": "enemy_3", "components": [{"type": "Health", "maxHelth": 3}]})",
         f + "object \"enemy_3\": component \"Health\": unknown field \"maxHelth\""},
        {"field of the wrong kind", R"({"id": "enemy_3", "components": [{"type": "Health", "regen": "far"}]})",
         f + "object \"enemy_3\": component \"Health\": field \"regen\": expected a number, got \"far\""},
        {"integer out of range", R"({"id": "e", "components": [{"type": "Health", "maxHealth": 1e12}]})",
         f + "object \"e\": component \"Health\": field \"maxHealth\": the number 1000000000000.0 is out of range"},
        {"list item of the wrong kind", R"({"id": "e", "components": [{"type": "Weapon", "points": [{"ref": "e"}, 3]}]})",
         f + "object \"e\": component \"Weapon\": field \"points\": item 1: expected a reference {\"ref\": id}, got 3"},
        {"nested record field", R"({"id": "e", "components": [{"type": "Weapon", "spread": {"angel": 3}}]})",
         f + "object \"e\": component \"Weapon\": field \"spread\": unknown field \"angel\""},
        {"enum name", R"({"id": "e", "components": [{"type": "Weapon", "mode": "Laser"}]})",
         f + "object \"e\": component \"Weapon\": field \"mode\": unknown value \"Laser\" (one of: Single, Burst, Auto)"},
        {"reference to a missing id", R"({"id": "e", "components": [{"type": "Weapon", "muzzle": {"ref": "nowhere"}}]})",
         f + "object \"e\": component \"Weapon\": field \"muzzle\": no object with id \"nowhere\" in this file"},
        {"reference to a missing component", R"({"id": "e", "components": [{"type": "Weapon", "owner": {"ref": "fine", "component": "Health"}}]})",
         f + "object \"e\": component \"Weapon\": field \"owner\": object \"fine\" has no component \"Health\""},
        {"reference with a misspelt key", R"({"id": "e", "components": [{"type": "Weapon", "owner": {"ref": "fine", "compnent": "Health"}}]})",
         f + "object \"e\": component \"Weapon\": field \"owner\": unknown key \"compnent\" in a reference"},
        {"missing asset file", R"({"id": "e", "components": [{"type": "Weapon", "stats": {"asset": "assets/Nope.json"}}]})",
         f + "object \"e\": component \"Weapon\": field \"stats\": no such file: content/assets/Nope.json"},
        {"asset path leaving the content folder", R"({"id": "e", "components": [{"type": "Weapon", "stats": {"asset": "assets/../../secret.json"}}]})",
         f + "object \"e\": component \"Weapon\": field \"stats\": path \"assets/../../secret.json\" leaves the content folder"},
        {"unknown asset type", R"({"id": "e", "components": [{"type": "Weapon", "stats": {"asset": "assets/Unknown.json"}}]})",
         f + "object \"e\": component \"Weapon\": field \"stats\": content/assets/Unknown.json: unknown asset type \"Nope\""},
        {"bad asset field", R"({"id": "e", "components": [{"type": "Weapon", "stats": {"asset": "assets/BadStats.json"}}]})",
         f + "object \"e\": component \"Weapon\": field \"stats\": content/assets/BadStats.json: field \"speed\": expected a number, got \"fast\""},
        {"missing template file", R"({"template": "templates/Nope.json", "id": "e"})",
         f + "object \"e\": template \"templates/Nope.json\": no such file: content/templates/Nope.json"},
        {"absolute template path", R"({"template": "/etc/passwd", "id": "e"})",
         f + "object \"e\": template \"/etc/passwd\": path \"/etc/passwd\" is absolute; content paths are relative to the content folder"},
        {"error inside a template", R"({"template": "templates/BadField.json", "id": "e"})",
         "content/templates/BadField.json: object \"bad\": component \"Health\": field \"maxHealth\": expected an integer, got "
         "\"lots\" (object \"e\" in content/scenes/Level_1.json)"},
        {"template containing itself", R"({"template": "templates/Loop.json", "id": "e"})",
         "content/templates/Loop.json: children[0] of object \"loop\": template \"templates/Loop.json\" contains itself "
         "(object \"e\" in content/scenes/Level_1.json)"},
        {"broken template named by a field", R"({"id": "e", "components": [{"type": "Weapon", "bullet": {"template": "templates/BadField.json"}}]})",
         f + "object \"e\": component \"Weapon\": field \"bullet\": content/templates/BadField.json: object \"bad\": component "
             "\"Health\": field \"maxHealth\": expected an integer, got \"lots\""},
        {"override of a missing template object", R"({"template": "templates/Rifle.json", "id": "g", "overrides": {"barrel": {}}})",
         f + "object \"g/barrel\": the template has no object with id \"barrel\""},
        {"override of a missing component", R"({"template": "templates/Rifle.json", "id": "g", "components": [{"type": "Health", "maxHealth": 3}]})",
         f + "object \"g\": component \"Health\": the template's object has no such component to override (add one with "
             "\"addComponents\")"},
        {"duplicate id", R"({"id": "a"}, {"id": "a"})", f + "object \"a\": duplicate id \"a\" (ids are unique within a file)"},
        {"duplicate id of a template instance", R"({"id": "fine_child2"}, {"template": "templates/Bullet.json", "id": "fine_child2"})",
         f + "object \"fine_child2\": duplicate id \"fine_child2\" (ids are unique within a file)"},
        {"id holding a slash", R"({"id": "a/b"})", f + "object \"a/b\": field \"id\": \"a/b\" holds \"/\", which joins the ids of template instances"},
        {"unknown object key", R"({"id": "a", "positon": [0, 0, 0]})", f + "object \"a\": unknown key \"positon\""},
        {"bad position", R"({"id": "a", "position": "up"})", f + "object \"a\": field \"position\": expected a vector [x, y, z], got \"up\""},
        {"unknown tag", R"({"id": "a", "tag": "Boss"})", f + "object \"a\": field \"tag\": unknown tag \"Boss\""},
        {"unknown layer", R"({"id": "a", "layer": "Water2"})", f + "object \"a\": field \"layer\": unknown layer \"Water2\""},
        {"layer out of range", R"({"id": "a", "layer": 32})", f + "object \"a\": field \"layer\": 32 is not a layer (0..31)"},
        {"object without an id", R"({"name": "Lamp", "active": "yes"})", f + "object named \"Lamp\": field \"active\": expected a boolean, got \"yes\""},
        {"object that is not an object", R"(7)", f + "objects[1]: expected an object, got 7"},
        {"Transform as a component", R"({"id": "a", "components": [{"type": "Transform"}]})",
         f + "object \"a\": component \"Transform\": every object has one; set \"position\", \"rotation\" and \"scale\" on the object"},
        {"component without a type", R"({"id": "a", "components": [{"maxHealth": 3}]})", f + "object \"a\": components[0]: missing \"type\" (the component's class)"},
        {"button calling a missing method", R"({"id": "a", "components": [{"type": "MenuButton", "onClick": {"target": {"ref": "fine"}, "method": "Explode"}}]})",
         f + "object \"a\": component \"MenuButton\": field \"onClick\": no method \"Explode\" on \"fine\""},
        {"button argument of the wrong kind", R"({"id": "a", "components": [{"type": "MenuButton", "onClick": {"target": {"ref": "fine"}, "method": "SetActive", "arg": "yes"}}]})",
         f + "object \"a\": component \"MenuButton\": field \"onClick\": method \"SetActive\" on \"fine\" takes a boolean, got \"yes\""},
        {"OnValidate refusing a value", R"({"id": "a", "components": [{"type": "Checked", "radius": -1}]})",
         f + "object \"a\": component \"Checked\": field \"radius\": must not be negative, got -1.000000"},
        {"objects nested too deep", deep, f + "object \"d65\": objects nest more than 64 levels deep"},
    };
    // A live object with its own callbacks already in the world.
    GameObject* before = world.CreateGameObject("Before");
    before->AddComponent<Recorded>();
    // Lets the start-up callbacks of Before run now; otherwise they could appear among the calls
    // of the first case.
    world.StepFrames(2);
    // Taken once, before any case: each failed load has to come back to this same count, so
    // leftovers can't build up from case to case.
    const size_t objects = world.objectCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calls().clear();
        // Unless the case is a whole file, its text is placed after a valid object with a child.
        // That gives the loader something to undo, gives references a real target in "fine", and
        // makes the case's first object objects[1]. Health sits on fine_child only, so asking
        // "fine" for that component has to fail.
        std::string text = c.whole ? c.text
                                   : R"({"objects": [{"id": "fine", "components": [{"type": "Recorded"}], "children": [{"id": "fine_child", "components": [{"type": "Health"}]}]}, )" +
                                         c.text + "]}";
        // Created anew for each case, so the count of one error below belongs to this load alone.
        LogCapture log;
        LoadResult r = SceneLoader(world).LoadSceneText(text, "content/scenes/Level_1.json");
        EXPECT_FALSE(r);
        // substr cuts the message to the expected length; a message shorter than that is taken
        // whole and fails the comparison.
        if (c.prefix) EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << r.error;
        else EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.roots.empty());
        EXPECT_EQ(world.objectCount(), objects) << "nothing is left behind";
        // OnValidate may have run on objects made before the fault; nothing woke, so nothing ends.
        EXPECT_EQ(LifecycleCalls(), std::vector<std::string>{}) << "no callback ran";
        // An ASSERT, because back() on an empty list would be undefined behaviour.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.lines().back().text, r.error);
        // Runs one more frame, in which an object still queued for waking would show itself.
        // Without it, a leftover entry could go unnoticed until a later case.
        world.Step(1.0f / 60);
        EXPECT_EQ(LifecycleCalls(), std::vector<std::string>{}) << "nothing of the failed load wakes later";
    }
    // The count could match with the wrong object left over, so the surviving root is also checked
    // to be the original one.
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.roots()[0], before);
}

TEST_F(SceneLoaderTest, MissingSceneFileIsAClearError) {
    LogCapture log;
    // The path is given relative to the content folder, and the message shows it with that folder
    // in front. No object has been read yet, so the error names none.
    LoadResult r = SceneLoader(world).LoadScene("scenes/Missing.json");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "no such file: content/scenes/Missing.json");
    EXPECT_TRUE(log.Contains("no such file: content/scenes/Missing.json"));
}

TEST_F(SceneLoaderTest, PreparedLoadStaysAsleepUntilWokenAndDiscardLeavesNothing) {
    {
        SceneLoader loader(world);
        LoadResult r = loader.PrepareScene("scenes/Second.json");
        ASSERT_TRUE(r) << r.error;
        // Preparing has built and validated the objects, but neither Awake nor OnEnable has run.
        EXPECT_EQ(TakeCalls(), std::vector<std::string>{"SecondRoot.OnValidate"});
        loader.Discard();
    }
    EXPECT_EQ(world.objectCount(), 0u);
    // The discarded objects never woke, so removing them runs no closing callbacks either.
    EXPECT_TRUE(TakeCalls().empty());
    {
        SceneLoader loader(world);
        ASSERT_TRUE(loader.PrepareScene("scenes/Second.json"));
    }  // a loader that goes away without waking discards
    EXPECT_EQ(world.objectCount(), 0u);
    SceneLoader loader(world);
    ASSERT_TRUE(loader.PrepareScene("scenes/Second.json"));
    // Drops the OnValidate call made while preparing, so the list compared below holds only what
    // Wake caused.
    TakeCalls();
    loader.Wake();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"SecondRoot.Awake", "SecondRoot.OnEnable"}));
}

TEST_F(SceneLoaderTest, WhatAComponentWarnsAboutItsValuesAtLoadNamesTheFile) {
    LogCapture log;
    // A negative drag is not an error: the component falls back to 0 and warns, and the load
    // succeeds. The warning comes from the component, yet its text starts with the file being
    // loaded.
    LoadResult r = SceneLoader(world).LoadSceneText(
        R"({"objects": [{"id": "crate", "name": "Crate", "components": [{"type": "Rigidbody", "drag": -2}]}]})",
        "content/scenes/Warn.json");
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.lines()[0].text, "content/scenes/Warn.json: Rigidbody on \"Crate\": field \"drag\" must be 0 or more, using 0");
    // Logged while the result is still held but the load is over, so the prefix has to be gone by
    // now.
    Log::Warning("after the load");
    EXPECT_EQ(log.lines().back().text, "after the load") << "the file is named only while it loads";
}

TEST_F(SceneLoaderTest, ReportAllGoesOnPastAComponentsErrorToTheNext) {
    // Two separate faults on two objects, so the number of errors shows whether the loader went on
    // after the first.
    const std::string text = R"({"objects": [
        {"id": "a", "components": [{"type": "Rigidbody", "mass": "heavy"}]},
        {"id": "b", "components": [{"type": "Rigidbody", "drag": "lots"}]}]})";
    SceneLoader first(world);
    // These errors are expected and read from the result, so they are kept out of the log.
    first.SetLogErrors(false);
    EXPECT_EQ(first.LoadSceneText(text, "content/scenes/Two.json").errors.size(), 1u) << "by default the first error stops";
    // The options belong to a loader, so a second one is set up instead of changing the first.
    SceneLoader all(world);
    all.SetLogErrors(false);
    all.SetReportAll(true);
    LoadResult r = all.LoadSceneText(text, "content/scenes/Two.json");
    EXPECT_FALSE(r);
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[0].find("object \"a\""), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[1].find("object \"b\""), std::string::npos) << r.errors[1];
    // error joins the single messages with a line break, in the order of the objects in the text.
    EXPECT_EQ(r.error, r.errors[0] + "\n" + r.errors[1]);
    // Carrying on after an error only gathers messages; neither load leaves an object in the
    // world.
    EXPECT_EQ(world.objectCount(), 0u);
}
