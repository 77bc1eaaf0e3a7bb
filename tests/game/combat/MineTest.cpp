/*
 * Takes two kinds of land mine through arming, explosion and blast in small worlds stepped frame
 * by frame, and checks when each stage comes and who is hurt. A mine arms when a player or enemy
 * enters its trigger sphere, burns a fuse of timeToExplode in scaled time, then enters its
 * explosion state and deals damage 1.4 s of real time later. The blast reaches farther than the
 * trigger and is limited to the layers in maskToHit. Helper functions build the scenes by hand,
 * with DamageRecorder noting the hits on enemies, while the last test loads the authored templates
 * instead.
 */
#include "game/combat/Mine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DamageRecorder.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/MinePumpking.h"
#include "game/player/CameraShake.h"
#include "game/player/Player.h"
#include "engine/core/Layers.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Tags.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Rotation.h"
#include "engine/scene/BuildSettings.h"

using namespace engine;

namespace {

// The hand-built scenes use these numbers directly. The template test looks its layers up by name
// instead, since there the build settings have been applied.
constexpr int kDefaultLayer = 0;
constexpr int kPlayerLayer = 9;
constexpr int kEnemyLayer = 10;
constexpr int kSensorLayer = 11;

// The two kinds of land mine, which differ only in their names.
struct Kind {
    // MakeMine also gives this name to the object, which is why a recorded hit reads like "60 from
    // Mine".
    std::string component;
    std::string controller;
    std::string armingState;
    std::string explosionState;
    // Returns the base type, so that one test body can drive both kinds.
    std::function<LandMine*(GameObject*)> add;
};
// The order matters: tests pick a kind by its index here, 0 for Mine and 1 for MinePumpking. The
// list is built on the first call and lives until the program ends, so references into it stay
// valid.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"Mine", "Mine.json", "at_mine_LODO", "explote", [](GameObject* o) -> LandMine* { return o->AddComponent<Mine>(); }},
        {"MinePumpking", "MinePumpking.json", "Mine_ReadyHalloween", "PunkpingExplote",
         [](GameObject* o) -> LandMine* { return o->AddComponent<MinePumpking>(); }},
    };
    return kinds;
}

// Builds a mine whose trigger radius of 1 is much smaller than its blast radius of 3, so a fighter
// 2 m away is hurt without ever setting it off. Tests may change the returned mine's fields
// afterwards, as long as they do so before the stage that reads them.
LandMine* MakeMine(World& world, const Kind& kind, const Vector3& at, float timeToExplode = 0.8f) {
    GameObject* o = world.CreateGameObject(kind.component);
    o->SetLayer(kSensorLayer);
    o->transform().SetPosition(at);
    auto* volume = o->AddComponent<SphereCollider>();
    volume->SetRadius(1);
    volume->SetIsTrigger(true);
    auto* anim = o->AddComponent<Animator>();
    // Uses the game's own controller file, so the state names in Kinds() have to match the
    // content.
    anim->SetController(AnimatorControllerAsset::LoadFile(std::string(PB_CONTENT_DIR) + "/assets/animators/" + kind.controller));
    LandMine* mine = kind.add(o);
    mine->anim = anim;
    mine->timeToExplode = timeToExplode;
    mine->explosionRadius = 3;
    mine->enemyDamage = 60;
    mine->playerDamage = 25;
    // One bit for each layer: bits 9 and 10 give 512 + 1024 = 1536.
    mine->maskToHit = LayerMask{(1u << kPlayerLayer) | (1u << kEnemyLayer)};
    return mine;
}

std::string StateOf(LandMine* mine) { return mine->anim->GetCurrentStateInfo(0).name; }

// The layer can be changed to place an enemy where the blast's mask does not look.
DamageRecorder* MakeEnemy(World& world, const std::string& name, const Vector3& at, int layer = kEnemyLayer) {
    GameObject* o = world.CreateGameObject(name);
    o->SetTag("Enemy");
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    // A kinematic body stays exactly where it is put, with no floor needed, yet still counts as a
    // body entering the trigger.
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    o->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    return o->AddComponent<DamageRecorder>();
}

Script::Player* MakePlayer(World& world, const Vector3& at) {
    GameObject* o = world.CreateGameObject("Player");
    o->SetTag("Player");
    o->SetLayer(kPlayerLayer);
    o->transform().SetPosition(at);
    // The scene has no floor to stand on, so gravity would carry the player away from the mine
    // during the wait.
    o->AddComponent<Rigidbody>()->SetUseGravity(false);
    o->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    return o->AddComponent<Script::Player>();
}

// Steps frames until `done` holds; false if it never does within `maxFrames`.
bool StepUntil(World& world, const std::function<bool()>& done, int maxFrames = 600) {
    // The condition is tested before each step, so one that already holds costs no time. At 60
    // frames a second the default of 600 frames allows 10 s.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        world.Step(1.0f / 60.0f);
    }
    // The last step may be the one that fulfils the condition, so it is tested once more.
    return done();
}

TEST(Mine, SteppedOnByAnEnemyItArmsThenBlastsTheEnemyAndANearbyPlayer) {
    for (const Kind& kind : Kinds()) {
        World world;
        LandMine* mine = MakeMine(world, kind, {0, 0, 0});
        EXPECT_FALSE(mine->isPlayingMine());
        // Half a metre from the centre, well inside the trigger radius of 1, so this enemy is the
        // one that sets off the mine.
        DamageRecorder* knife = MakeEnemy(world, "Knife", {0, 0, 0.5f});
        Script::Player* player = MakePlayer(world, {2, 0, 0});  // in the blast, never in the volume

        ASSERT_TRUE(StepUntil(world, [&] { return mine->isPlayingMine(); })) << kind.component;
        // The fuse is measured on the scaled clock, and the wait from explosion to damage on the
        // unscaled one, because the mine counts them that way.
        const double armedAt = world.time().time;
        EXPECT_EQ(StateOf(mine), kind.armingState);

        ASSERT_TRUE(StepUntil(world, [&] { return StateOf(mine) == kind.explosionState; })) << kind.component;
        // A state change is seen only at the end of a frame, hence one frame of tolerance, with a
        // little more for rounding.
        EXPECT_NEAR(world.time().time - armedAt, 0.8, 1.0 / 60 + 1e-6) << kind.component;
        const double explodedAt = world.time().unscaledTime;
        // The explosion state starts well before the damage, so nobody may be hurt yet.
        EXPECT_TRUE(knife->hits.empty());

        ASSERT_TRUE(StepUntil(world, [&] { return !knife->hits.empty(); })) << kind.component;
        EXPECT_NEAR(knife->realTimes[0] - explodedAt, 1.4, 1.0 / 60 + 1e-6) << kind.component;
        EXPECT_EQ(knife->hits, (std::vector<std::string>{"60 from " + kind.component}));
        // 100 less the player's damage of 25. The enemy lost 60 to the same blast, so the two
        // amounts are applied by who is hit.
        EXPECT_FLOAT_EQ(player->health->life, 75) << kind.component;
    }
}

TEST(Mine, OnlyThePlayerOrAnEnemyArmsIt) {
    World world;
    LandMine* mine = MakeMine(world, Kinds()[0], {0, 0, 0});
    // The crate has no tag set and the candy has one of its own. Both have a body and a shape, so
    // it is the tag that must keep the mine from arming.
    GameObject* crate = world.CreateGameObject("Crate");
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    crate->AddComponent<BoxCollider>();
    GameObject* candy = world.CreateGameObject("Candy");
    candy->SetTag("Candy");
    candy->AddComponent<Rigidbody>()->SetIsKinematic(true);
    candy->AddComponent<SphereCollider>()->SetRadius(0.25f);

    world.StepFrames(60);

    EXPECT_FALSE(mine->isPlayingMine());
    EXPECT_EQ(StateOf(mine), "Idle");
}

TEST(Mine, SteppingOnAnArmedMineAgainNeitherRestartsNorRepeatsIt) {
    World world;
    LandMine* mine = MakeMine(world, Kinds()[0], {0, 0, 0});
    DamageRecorder* first = MakeEnemy(world, "First", {0, 0, 0.5f});
    ASSERT_TRUE(StepUntil(world, [&] { return mine->isPlayingMine(); }));
    const double armedAt = world.time().time;

    // Lets part of the fuse burn before the second enemy steps on, so a restarted fuse would show
    // as a late explosion.
    world.StepFrames(30);
    DamageRecorder* second = MakeEnemy(world, "Second", {0, 0, -0.5f});
    ASSERT_TRUE(StepUntil(world, [&] { return StateOf(mine) == "explote"; }));
    EXPECT_NEAR(world.time().time - armedAt, 0.8, 1.0 / 60 + 1e-6);

    // Runs far beyond the blast, so that a second one would have time to happen and be counted.
    world.StepFrames(600);
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_EQ(second->hits.size(), 1u);
    // The flag stays set after the explosion: a mine is used once and does not become ready again.
    EXPECT_TRUE(mine->isPlayingMine());
    EXPECT_EQ(StateOf(mine), "explote");
}

TEST(Mine, PauseHoldsTheFuseButNotTheRealTimeWait) {
    World world;
    LandMine* mine = MakeMine(world, Kinds()[0], {0, 0, 0});
    DamageRecorder* knife = MakeEnemy(world, "Knife", {0, 0, 0.5f});
    ASSERT_TRUE(StepUntil(world, [&] { return mine->isPlayingMine(); }));

    // With the time scale at 0 the scaled clock stands still, so the mine must still be in its
    // arming state however many frames pass.
    world.time().timeScale = 0;
    world.StepFrames(120);
    EXPECT_EQ(StateOf(mine), "at_mine_LODO");
    world.time().timeScale = 1;

    ASSERT_TRUE(StepUntil(world, [&] { return StateOf(mine) == "explote"; }));
    const double explodedAt = world.time().unscaledTime;
    world.time().timeScale = 0;
    // 120 frames are 2 s of real time, enough for the 1.4 s wait. If that wait ran on scaled time,
    // the blast would never come during the pause.
    ASSERT_TRUE(StepUntil(world, [&] { return !knife->hits.empty(); }, 120));
    EXPECT_NEAR(knife->realTimes[0] - explodedAt, 1.4, 1.0 / 60 + 1e-6);
}

TEST(Mine, BlastSkipsCollidersWithNothingToHurtAndHitsTheRest) {
    for (const Kind& kind : Kinds()) {
        World world;
        // Made first, so they come before the fighters among the colliders found.
        GameObject* ground = world.CreateGameObject("Ground");
        ground->SetLayer(kEnemyLayer);
        ground->transform().SetPosition({0, -1.5f, 0});  // clear of the standing capsules, inside the blast
        ground->AddComponent<BoxCollider>()->SetSize({10, 0.2f, 10});
        GameObject* decoy = world.CreateGameObject("Decoy");  // tagged but no player controller
        decoy->SetTag("Player");
        decoy->SetLayer(kPlayerLayer);
        decoy->transform().SetPosition({1, 0, 0});
        decoy->AddComponent<SphereCollider>()->SetRadius(0.2f);
        GameObject* husk = world.CreateGameObject("Husk");  // an enemy-tagged shape with no fighter
        husk->SetTag("Enemy");
        husk->SetLayer(kEnemyLayer);
        husk->transform().SetPosition({-1, 0, 0});
        husk->AddComponent<SphereCollider>()->SetRadius(0.2f);

        LandMine* mine = MakeMine(world, kind, {0, 0, 0});
        DamageRecorder* knife = MakeEnemy(world, "Knife", {0, 0, 0.5f});
        // At 2.5 m it is outside the trigger but inside the blast radius of 3.
        DamageRecorder* far = MakeEnemy(world, "Gunman", {0, 0, -2.5f});
        // About 2.24 m from the mine, so also within the blast only.
        Script::Player* player = MakePlayer(world, {2, 0, 1});

        ASSERT_TRUE(StepUntil(world, [&] { return !knife->hits.empty(); })) << kind.component;
        // Gives a repeated hit the chance to show up before the hits are counted.
        world.StepFrames(2);
        EXPECT_EQ(knife->hits.size(), 1u) << kind.component;
        EXPECT_EQ(far->hits.size(), 1u) << kind.component;
        EXPECT_FLOAT_EQ(player->health->life, 75) << kind.component;
        (void)mine;
    }
}

TEST(Mine, BlastTouchesOnlyTheLayersOfItsMask) {
    World world;
    LandMine* mine = MakeMine(world, Kinds()[0], {0, 0, 0});
    DamageRecorder* knife = MakeEnemy(world, "Knife", {0, 0, 0.5f});
    DamageRecorder* dead = MakeEnemy(world, "DeadOne", {1.5f, 0, 0}, kDefaultLayer);  // dead fighters lie on "Default"
    // Narrows the mask to enemies before the mine goes off. The player 2 m away is within reach,
    // yet must keep all 100 life.
    mine->maskToHit = LayerMask::Of(kEnemyLayer);
    Script::Player* player = MakePlayer(world, {-2, 0, 0});

    ASSERT_TRUE(StepUntil(world, [&] { return !knife->hits.empty(); }));
    world.StepFrames(2);
    EXPECT_TRUE(dead->hits.empty());
    EXPECT_FLOAT_EQ(player->health->life, 100);
}

TEST(Mine, MineRemovedBeforeItsBlastHurtsNobody) {
    World world;
    LandMine* mine = MakeMine(world, Kinds()[0], {0, 0, 0});
    DamageRecorder* knife = MakeEnemy(world, "Knife", {0, 0, 0.5f});
    ASSERT_TRUE(StepUntil(world, [&] { return StateOf(mine) == "explote"; }));
    // Falls between the explosion state and the damage 1.4 s later, so the pending blast has to
    // end with its mine.
    world.Destroy(&mine->gameObject());

    world.StepFrames(180);
    EXPECT_TRUE(knife->hits.empty());
}

// Only the story mine's hit gets through a roll and shakes the camera hard; the pumpkin's is an
// ordinary hit.
TEST(Mine, OnlyTheStoryMinePiercesARollAndShakesHard) {
    struct Case {
        // Index into Kinds().
        size_t kind;
        bool rolling;
        float lifeAfter;
        float trauma;  // -1: no shake asked for
    };
    // The first kind takes 25 whether the player rolls or not, leaving 75. The second is set to 20
    // below: a roll avoids it entirely, and a standing player is left with 80.
    const std::vector<Case> cases = {
        {0, true, 75, 0.6f}, {0, false, 75, 0.6f}, {1, true, 100, -1}, {1, false, 80, 0.02f}};
    for (const Case& c : cases) {
        const Kind& kind = Kinds()[c.kind];
        World world;
        auto* shake = world.CreateGameObject("Camera")->AddComponent<DefaultNamespace::CameraShake>();
        LandMine* mine = MakeMine(world, kind, {0, 0, 0});
        if (c.kind == 1) mine->playerDamage = 20;
        Script::Player* player = MakePlayer(world, {0, 0, 0.5f});  // the player steps on it
        player->isRolling = c.rolling;

        ASSERT_TRUE(StepUntil(world, [&] { return StateOf(mine) == kind.explosionState; })) << kind.component;
        // Paused for the blast, so the shake keeps the trauma it was given.
        world.time().timeScale = 0;
        // 90 frames at 60 a second are 1.5 s of real time, just past the 1.4 s between explosion
        // and damage.
        world.StepFrames(90);

        const std::string label = kind.component + (c.rolling ? " rolling" : " standing");
        EXPECT_FLOAT_EQ(player->health->life, c.lifeAfter) << label;
        // When no shake is asked for, the camera's trauma is simply expected to stay at 0.
        const float expected = c.trauma < 0 ? 0.0f : c.trauma;
        EXPECT_NEAR(shake->Trauma(), expected, 1e-4) << label;
    }
}

// Applies the game's build settings for as long as it lives. Tags and layers are global, so the
// destructor puts the defaults back for the tests that follow.
struct GameSettings {
    GameSettings() {
        std::string error;
        // EXPECT is used because the ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(BuildSettings::Load("build.json", settings, error)) << error;
        settings.Apply();
    }
    ~GameSettings() {
        Tags::ResetToDefaults();
        Layers::ResetToDefaults();
    }
    BuildSettings settings;
};

TEST(Mine, TemplatesArmOnAStepAndBlastWithTheirAuthoredValues) {
    struct Case {
        const char* file;
        size_t kind;
        float enemyDamage;
        float playerDamage;
        double timeToExplode;
    };
    const std::vector<Case> cases = {{"templates/hazards/Mine.json", 0, 60, 25, 0.8},
                                     {"templates/hazards/MinePumpking.json", 1, 50, 20, 1.0}};
    for (const Case& c : cases) {
        // Declared before the world so that it is destroyed after it: the game's layers are in
        // force for the world's whole life, including the loading of the template.
        GameSettings game;
        World world;
        GameObject* o = Instantiate(TemplateRef::FromFile(c.file), {0, 0, 0}, Rotation::Identity());
        ASSERT_NE(o, nullptr) << c.file;
        LandMine* mine = o->GetComponent<LandMine>();
        ASSERT_NE(mine, nullptr) << c.file;
        EXPECT_EQ(mine->Type().name, Kinds()[c.kind].component);
        EXPECT_EQ(o->layer(), Layers::NameToLayer("Sensor"));
        ASSERT_TRUE(mine->anim) << c.file;
        // The template's reference has to lead to the animator of this very copy.
        EXPECT_EQ(&mine->anim->gameObject(), o);
        auto* volume = o->GetComponent<SphereCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger());
        EXPECT_EQ(mine->maskToHit, LayerMask{(1u << Layers::NameToLayer("Player")) | (1u << Layers::NameToLayer("Enemy"))});

        DamageRecorder* knife = MakeEnemy(world, "Knife", {0, 0, 0.5f}, Layers::NameToLayer("Enemy"));
        Script::Player* player = MakePlayer(world, {2, 0, 0});
        // MakePlayer uses a fixed layer number, so the layer is set again to the one the settings
        // define and the template's mask is built from.
        player->gameObject().SetLayer(Layers::NameToLayer("Player"));
        ASSERT_TRUE(StepUntil(world, [&] { return mine->isPlayingMine(); })) << c.file;
        const double armedAt = world.time().time;
        EXPECT_EQ(StateOf(mine), Kinds()[c.kind].armingState);
        ASSERT_TRUE(StepUntil(world, [&] { return !knife->hits.empty(); })) << c.file;
        // Time runs at normal speed here, so the scaled clock can measure both waits together: 0.8
        // + 1.4 = 2.2 s for the first kind and 1.0 + 1.4 = 2.4 s for the second. Each wait may end
        // up to a frame late, hence two frames of tolerance.
        EXPECT_NEAR(world.time().time - armedAt, c.timeToExplode + 1.4, 2.0 / 60 + 1e-6) << c.file;
        EXPECT_FLOAT_EQ(knife->total, c.enemyDamage) << c.file;
        EXPECT_FLOAT_EQ(player->health->life, 100 - c.playerDamage) << c.file;
    }
}

}  // namespace

