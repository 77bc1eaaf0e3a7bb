/*
 * Builds the listed enemy templates in a test world and checks that they arrive ready to fight,
 * with a solid body, a detection volume, sounds, a health bar and the parts of their own kind.
 * Each row of expected values goes through Check, which creates the enemy, compares it and then
 * brings a player within its range to see it react. A last test loads the player template too and
 * waits for a gunman's shots to lower its life.
 */
#include "tests/game/enemies/EnemyTestRig.h"

#include <filesystem>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Tags.h"
#include "engine/data/TemplateFile.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/BuildSettings.h"
#include "game/enemies/EnemyGrenade.h"
#include "game/enemies/EnemyKnife.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/HealthBarEnemy.h"

#include "game/player/Player.h"

using namespace engine;
using EnemiesTest::EnemyRig;

namespace {

struct TemplateCase {
    const char* file;
    const char* type;
    float life;
    // Used twice by Check: as the expected radius of the detection volume, and to place the player
    // one unit inside it.
    float attackDetectionRange;
    const char* model;  // the gunman's body, or none
};

// The enemy templates of the game's content, loaded as a level loads them.
class EnemyTemplatesTest : public EnemyRig {
protected:
    // Applied before a template is built, because Check looks up layers such as "Enemy" and
    // "Detection" by name. A fatal failure here keeps the test body from running at all.
    void SetUp() override {
        EnemyRig::SetUp();
        BuildSettings settings;
        std::string error;
        ASSERT_TRUE(BuildSettings::Load("build.json", settings, error)) << error;
        settings.Apply();
    }
    // Tags, layers, the asset database and the template cache are reached through static calls and
    // outlive the fixture, so without these resets the next test would inherit this one's settings
    // and cached content.
    void TearDown() override {
        Tags::ResetToDefaults();
        Layers::ResetToDefaults();
        AssetDatabase::Clear();
        TemplateFile::ClearCache();
        EnemyRig::TearDown();
    }
    void Check(const TemplateCase& c);
};

// A new template needs only a row here. The grenadier is kept out because its test depends on a
// second template being present. A row of type EnemyWeapon must name a model, since Check compares
// it as a string.
const TemplateCase kTemplates[] = {
    {"Gunman_Moreno", "EnemyWeapon", 48, 9, "Moreno"},
    {"Gunman_Seco", "EnemyWeapon", 60, 10, "Seco"},
    {"Gunman_Cobarde", "EnemyWeapon", 48, 9, "Moreno"},
    {"Gunman_Moreno_R", "EnemyWeapon", 48, 9, "Moreno"},
    {"Gunman_Seco_R", "EnemyWeapon", 60, 10, "Seco"},
    {"Knife", "EnemyKnife", 40, 7, nullptr},
    {"Knife_Bruto", "EnemyKnife", 90, 7, nullptr},
    {"Zombie_Walker", "EnemyKnife", 40, 70, nullptr},
    {"Zombie_Runner", "EnemyKnife", 30, 70, nullptr},
    {"Zombie_Brute", "EnemyKnife", 120, 70, nullptr},
};

}  // namespace

// Ends at the first failed ASSERT, since the later checks dereference what the earlier ones found.
// That return leaves only this call, so a loop over several rows still goes on to the next one.
void EnemyTemplatesTest::Check(const TemplateCase& c) {
    TemplateRef source = TemplateRef::FromFile(std::string("templates/enemies/") + c.file + ".json");
    ASSERT_TRUE(source);
    GameObject* root = Instantiate(world, source, Vector3(0, 0, 0), Rotation::Identity());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Enemy");
    EXPECT_EQ(root->layer(), Layers::NameToLayer("Enemy"));
    auto* first = root->GetComponent<Collider>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<CapsuleCollider*>(first), nullptr);
    EXPECT_FALSE(first->isTrigger()) << "death turns off the first collider: the solid body";

    auto* enemy = root->GetComponent<Enemies::Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Type().name, c.type);
    EXPECT_FLOAT_EQ(enemy->healthComponent()->life, c.life);
    EXPECT_GT(enemy->attackTime, 0);
    ASSERT_TRUE(enemy->detectionTrigger);
    EXPECT_FLOAT_EQ(enemy->detectionTrigger->thisCollider()->radius(), c.attackDetectionRange);
    EXPECT_EQ(enemy->detectionTrigger->gameObject().layer(), Layers::NameToLayer("Detection"));
    // An object with no tag may report an empty string or "Untagged"; both are accepted, but
    // "Enemy" on the volume would fail.
    EXPECT_TRUE(enemy->detectionTrigger->gameObject().tag().empty() ||
                enemy->detectionTrigger->gameObject().tag() == "Untagged");
    ASSERT_TRUE(enemy->audioSource && enemy->alertSource);
    EXPECT_NE(enemy->audioSource.Get(), enemy->alertSource.Get());
    EXPECT_TRUE(enemy->alertSource->clip()) << "the alert shout";
    EXPECT_TRUE(enemy->dieSFX);
    auto* bar = root->GetComponent<HealthBarEnemy>();
    ASSERT_NE(bar, nullptr) << "every enemy shows its life when hurt";
    EXPECT_FLOAT_EQ(bar->timeToDisappearAfterShown, 1.2f);
    // A row's model also tells gunmen from the rest: Gunman_Seco expects 1.5, Knife expects 2.1.
    EXPECT_FLOAT_EQ(bar->distanceFromHead, c.model ? 1.5f : 2.1f);

    if (auto* gunman = dynamic_cast<Enemies::EnemyWeapon*>(enemy)) {
        ASSERT_NE(gunman->modelAnimator(), nullptr);
        EXPECT_TRUE(gunman->modelAnimator()->hasController());
        // Both bodies are children of "Model" and exactly one may be active. For Gunman_Cobarde,
        // whose model is "Moreno", Moreno must be on and Seco off.
        for (const char* body : {"Moreno", "Seco"})
            EXPECT_EQ(root->transform().Find(std::string("Model/") + body)->gameObject().activeSelf(),
                      std::string(body) == c.model);
    } else if (auto* knife = dynamic_cast<Enemies::EnemyKnife*>(enemy)) {
        ASSERT_TRUE(knife->animator);
        EXPECT_TRUE(knife->animator->hasController());
    } else if (auto* grenadier = dynamic_cast<Enemies::EnemyGrenade*>(enemy)) {
        ASSERT_TRUE(grenadier->animator);
        EXPECT_TRUE(grenadier->grenadeWeapon);
        EXPECT_TRUE(grenadier->grenadePivot);
    }

    // One unit inside the volume: a range of 9 puts the player at z = 8, a range of 70 at z = 69.
    // The enemy stands at the origin.
    GameObject* player = MakePlayer(Vector3(0, 0, c.attackDetectionRange - 1));
    player->SetLayer(Layers::NameToLayer("Player"));
    world.StepFrames(5);
    EXPECT_TRUE(enemy->isPursuing()) << "the player walked into its volume";
    // Both objects go before the next row, which builds its enemy at the same origin and must not
    // meet an earlier player.
    world.DestroyImmediate(root);
    world.DestroyImmediate(player);
}

TEST_F(EnemyTemplatesTest, GunmenAndMeleeFightersLoadAsEnemiesThatDetectAndPursueThePlayer) {
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE(c.file);
        Check(c);
    }
}

// Skipped rather than failed when the grenade template is absent. GTEST_SKIP returns from the
// test, so Check is not reached in that case.
TEST_F(EnemyTemplatesTest, TheGrenadierLoadsWithItsGrenadeAndHand) {
    if (!std::filesystem::exists(ContentPath::Root() / "templates/Grenade.json"))
        GTEST_SKIP() << "the grenade template is not in the content yet";
    Check({"Grenadier", "EnemyGrenade", 70, 10, nullptr});
}

// The player is created first so that the gunman can find it during its own creation; playerObject
// is compared before any frame has run. At 5 units the player is well inside the radius of 10
// expected of Gunman_Seco.
TEST_F(EnemyTemplatesTest, AGunmanShootsTheStoryPlayerItFoundOnCreation) {
    GameObject* player = Instantiate(world, TemplateRef::FromFile("templates/Player.json"), Vector3(0, 0, 5),
                                     Rotation::Identity());
    ASSERT_NE(player, nullptr);
    auto* story = player->GetComponent<Script::Player>();
    ASSERT_NE(story, nullptr);
    GameObject* root = Instantiate(world, TemplateRef::FromFile("templates/enemies/Gunman_Seco.json"),
                                   Vector3(0, 0, 0), Rotation::Identity());
    ASSERT_NE(root, nullptr);
    auto* gunman = root->GetComponent<Enemies::EnemyWeapon>();
    EXPECT_EQ(gunman->playerObject(), player);
    // Taken before the world runs, so any later drop in life must come from the fight.
    float before = story->health->life;
    ASSERT_TRUE(RunUntil([&] { return story->health->life < before; }, 10)) << "its shots reach the player";
    EXPECT_TRUE(gunman->isPursuing());
}
