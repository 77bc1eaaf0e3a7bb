/*
 * Throws grenades in small worlds and checks who is hurt, when, and what is left behind. Helpers
 * build a player, recording enemies and a grenade; the throw starts the fuse, and stepping the
 * world past two scaled seconds sets it off. Enemies write down their hits, while the player's are
 * read from its life. The last test loads the real template under the game's own layers and tags
 * and takes it through the same throw and blast.
 */
#include "game/combat/GrenadeWeapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DamageRecorder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/Player.h"
#include "engine/core/Layers.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Tags.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Rotation.h"
#include "engine/scene/BuildSettings.h"

using namespace engine;
using DefaultNamespace::GrenadeWeapon;

namespace {

// Plain indices, so the objects built by hand do not depend on the layer names that only the
// template test loads.
constexpr int kPlayerLayer = 9;
constexpr int kEnemyLayer = 10;
constexpr int kProjectileLayer = 12;
constexpr int kFuseFrames = 120;  // 2 s at 60 fps

// Gravity is off because the tests have no ground: the player must still be at its distance from
// the grenade when the fuse ends.
GameObject* MakePlayer(World& world, const Vector3& at) {
    GameObject* o = world.CreateGameObject("Player");
    o->SetTag("Player");
    o->SetLayer(kPlayerLayer);
    o->transform().SetPosition(at);
    o->AddComponent<Rigidbody>()->SetUseGravity(false);
    o->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    o->AddComponent<Script::Player>();
    return o;
}

float LifeOf(GameObject* player) { return player->GetComponent<Script::Player>()->health->life; }

// The sphere's radius matters to the range test, since a blast reaches an enemy by its surface
// before its centre.
DamageRecorder* MakeEnemy(World& world, const std::string& name, const Vector3& at, float radius = 0.3f) {
    GameObject* o = world.CreateGameObject(name);
    o->SetTag("Enemy");
    o->SetLayer(kEnemyLayer);
    o->transform().SetPosition(at);
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    return o->AddComponent<DamageRecorder>();
}

// What a test may leave out or change on a grenade. The clip flag has no effect when there is no
// source to hold the clip.
struct GrenadeParts {
    bool source = true;
    bool clip = true;
    float mass = 1;
};

// The effect is a child that starts inactive, and the grenade holds a reference to its particles.
// With gravity off, the grenade stays at its place until a throw pushes it.
GrenadeWeapon* MakeGrenade(World& world, const Vector3& at, GrenadeParts parts = {}) {
    GameObject* o = world.CreateGameObject("Grenade");
    o->SetLayer(kProjectileLayer);
    o->transform().SetPosition(at);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(parts.mass);
    o->AddComponent<SphereCollider>()->SetRadius(0.12f);
    if (parts.source) {
        auto* source = o->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        if (parts.clip) source->SetClip(AudioClip::Make("boom", 1.5f));
    }
    GameObject* effect = world.CreateGameObject("Explosion", o);
    effect->SetActive(false);
    auto* particles = effect->AddComponent<ParticleSystem>();
    auto* grenade = o->AddComponent<GrenadeWeapon>();
    grenade->explosionParticles = particles;
    return grenade;
}

// Throws with no force, so the grenade goes off where it was made and the distances in the tests
// hold.
void Throw(GrenadeWeapon* grenade, float damage, const std::string& tag, float range, GameObject* causer) {
    grenade->ThrowGrenade({0, 0, 1}, 0, damage, tag, range, causer);
}

TEST(GrenadeWeapon, PlayerGrenadeHurtsEnemiesButNeverThePlayer) {
    World world;
    GameObject* player = MakePlayer(world, {0, 0, 0});
    DamageRecorder* enemy = MakeEnemy(world, "Knife", {0, 0, 3});
    GrenadeWeapon* grenade = MakeGrenade(world, {0, 0, 1.5f});
    // Player and enemy are both 1.5 m from the grenade, well inside its 4.5 m, so only the tag
    // decides who is hurt.
    Throw(grenade, 45, "Enemy", 4.5f, player);

    // The two frames past the fuse leave room for rounding in the clock and for the blast itself.
    world.StepFrames(kFuseFrames + 2);

    EXPECT_EQ(enemy->hits, (std::vector<std::string>{"45 from Player"}));
    EXPECT_FLOAT_EQ(LifeOf(player), 100);
}

TEST(GrenadeWeapon, EnemyGrenadeHurtsThePlayerOnceAndNoEnemy) {
    World world;
    GameObject* player = MakePlayer(world, {0, 0, 0});
    DamageRecorder* grenadier = MakeEnemy(world, "Grenadier", {0, 0, 3});
    GrenadeWeapon* grenade = MakeGrenade(world, {0, 0, 1.5f});
    // The grenadier is within the 3.5 m as well and is spared because his tag is not the one
    // given. The player goes from 100 to 86, a single hit of 14.
    Throw(grenade, 14, "Player", 3.5f, &grenadier->gameObject());

    world.StepFrames(kFuseFrames + 2);

    // The player is the only fighter hit, and through its controller alone.
    EXPECT_FLOAT_EQ(LifeOf(player), 86);
    EXPECT_TRUE(grenadier->hits.empty());
}

TEST(GrenadeWeapon, EnemyWithTwoTaggedCollidersIsHitTwice) {
    World world;
    GameObject* thrower = world.CreateGameObject("Thrower");
    DamageRecorder* brute = MakeEnemy(world, "Brute", {0, 0, 2});
    // The second collider shares the tagged object with the sphere, and the blast deals its damage
    // once for each of them.
    brute->gameObject().AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    // A tagged collider on a child with no fighter of its own adds nothing.
    GameObject* arm = world.CreateGameObject("Arm", &brute->gameObject());
    arm->SetTag("Enemy");
    arm->AddComponent<SphereCollider>()->SetRadius(0.2f);
    GrenadeWeapon* grenade = MakeGrenade(world, {0, 0, 0});
    Throw(grenade, 45, "Enemy", 4.5f, thrower);

    world.StepFrames(kFuseFrames + 2);

    EXPECT_EQ(brute->hits, (std::vector<std::string>{"45 from Thrower", "45 from Thrower"}));
}

TEST(GrenadeWeapon, HurtsOnlyWhatItsRadiusReaches) {
    struct Case {
        float distance;  // from the grenade to the centre of a 0.1 m enemy
        bool hit;
    };
    // With a range of 3 and enemies of radius 0.1, the limit for the centre is 3.1 m: at 3.05 the
    // near side is at 2.95 and is hit, at 3.2 it is at 3.1 and is missed.
    const std::vector<Case> cases = {{0.5f, true}, {2.8f, true}, {3.05f, true}, {3.2f, false}, {6, false}};
    World world;
    GameObject* thrower = world.CreateGameObject("Thrower");
    std::vector<DamageRecorder*> enemies;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Around the grenade, so that no enemy shadows another.
        float angle = static_cast<float>(i) * 1.2f;
        enemies.push_back(MakeEnemy(world, "Enemy" + std::to_string(i),
                                    {std::sin(angle) * cases[i].distance, 0, std::cos(angle) * cases[i].distance}, 0.1f));
    }
    GrenadeWeapon* grenade = MakeGrenade(world, {0, 0, 0});
    Throw(grenade, 10, "Enemy", 3, thrower);

    world.StepFrames(kFuseFrames + 2);

    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(enemies[i]->hits.size(), cases[i].hit ? 1u : 0u) << "enemy at " << cases[i].distance << " m";
}

TEST(GrenadeWeapon, GoesOffTwoScaledSecondsAfterTheThrowAndIsRemoved) {
    World world;
    GameObject* thrower = world.CreateGameObject("Thrower");
    DamageRecorder* enemy = MakeEnemy(world, "Knife", {0, 0, 1});
    GrenadeWeapon* grenade = MakeGrenade(world, {0, 0, 0});
    // Held as a reference because the raw grenade pointer must not be used once the blast has
    // removed the object.
    Ref<GameObject> grenadeObject(&grenade->gameObject());
    Throw(grenade, 45, "Enemy", 4.5f, thrower);

    world.StepFrames(60);
    world.time().timeScale = 0;  // a pause holds the fuse
    world.StepFrames(180);
    EXPECT_TRUE(enemy->hits.empty());
    world.time().timeScale = 1;
    // With the 60 frames before the pause this makes 118 scaled frames, two short of the fuse. The
    // 180 paused frames add nothing, and the 4 that follow reach 122.
    world.StepFrames(kFuseFrames / 2 - 2);
    EXPECT_TRUE(enemy->hits.empty());
    EXPECT_TRUE(grenadeObject);

    world.StepFrames(4);
    // Stops the test if there was no hit, since the next line reads the first recorded time.
    ASSERT_EQ(enemy->hits.size(), 1u);
    // The blast can only fall on a frame, so it may be up to one frame of 1/60 s away from 2 s.
    EXPECT_NEAR(enemy->scaledTimes[0], 2.0, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(grenadeObject);
}

TEST(GrenadeWeapon, ThrowIsAnImpulseAlongTheDirection) {
    struct Case {
        float mass;
        float force;
        Vector3 expected;
    };
    // An impulse changes velocity by force over mass: 14 on a mass of 2 gives 7, and no force
    // leaves the grenade at rest.
    const std::vector<Case> cases = {{1, 14, {0, 0, 14}}, {2, 14, {0, 0, 7}}, {1, 0, {0, 0, 0}}};
    for (const Case& c : cases) {
        World world;
        GrenadeWeapon* grenade = MakeGrenade(world, {0, 0, 0}, {.mass = c.mass});
        grenade->ThrowGrenade({0, 0, 1}, c.force, 10, "Enemy", 3, nullptr);
        // Read without stepping a frame, so the impulse must already show in the velocity when the
        // throw returns, before drag or contacts could change it.
        Vector3 v = grenade->GetComponent<Rigidbody>()->velocity();
        EXPECT_NEAR(v.z, c.expected.z, 1e-4) << "mass " << c.mass << " force " << c.force;
        EXPECT_NEAR(v.x, 0, 1e-4);
        EXPECT_EQ(grenade->tagToHit(), "Enemy");
        EXPECT_FLOAT_EQ(grenade->rangeOfImpact(), 3);
    }
}

TEST(GrenadeWeapon, ExplosionSoundPlaysOnAnObjectOfItsOwnForTheClipsLength) {
    World world;
    GrenadeWeapon* grenade = MakeGrenade(world, {0, 0, 0});
    Throw(grenade, 10, "Enemy", 3, nullptr);

    world.StepFrames(kFuseFrames + 2);
    // The sound cannot stay on the grenade, which is removed at the blast and would cut it off. It
    // is looked up by the name of the object that carries it.
    GameObject* sound = world.Find("New Source");
    ASSERT_NE(sound, nullptr);
    auto* source = sound->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    // A blend of 0 is a flat 2D sound, equally loud at any distance from the listener.
    EXPECT_FLOAT_EQ(source->spatialBlend(), 0);
    EXPECT_EQ(world.GetSystem<AudioLog>().CountClip("boom"), 1);
    Ref<GameObject> soundRef(sound);

    // The sound starts near frame 120 and lasts 90 frames, until about 210. This step ends at
    // frame 206, the next one at 214.
    world.StepFrames(84);  // the clip is 1.5 s long, from 2 s
    EXPECT_TRUE(soundRef);
    world.StepFrames(8);
    EXPECT_FALSE(soundRef);
}

TEST(GrenadeWeapon, GoesOffAndHurtsWithoutItsSound) {
    // Two ways to be silent: no audio source at all, and a source without a clip. Neither may stop
    // the damage, the removal or the effect.
    const std::vector<GrenadeParts> cases = {{.source = false}, {.source = true, .clip = false}};
    for (const GrenadeParts& parts : cases) {
        World world;
        GameObject* thrower = world.CreateGameObject("Thrower");
        DamageRecorder* enemy = MakeEnemy(world, "Knife", {0, 0, 1});
        GrenadeWeapon* grenade = MakeGrenade(world, {0, 0, 0}, parts);
        Ref<GameObject> grenadeObject(&grenade->gameObject());
        Throw(grenade, 45, "Enemy", 4.5f, thrower);

        world.StepFrames(kFuseFrames + 2);

        EXPECT_EQ(enemy->hits, (std::vector<std::string>{"45 from Thrower"})) << "source " << parts.source;
        EXPECT_EQ(world.Find("New Source"), nullptr);
        EXPECT_FALSE(grenadeObject);
        // The effect was a child of the grenade, so finding it after the removal shows that it was
        // detached first.
        EXPECT_NE(world.Find("Explosion"), nullptr);
    }
}

TEST(GrenadeWeapon, ExplosionEffectIsLetGoAndOutlivesTheGrenade) {
    World world;
    GrenadeWeapon* grenade = MakeGrenade(world, {1, 0, 2});
    // Taken before the blast, as the grenade that holds this field is gone by the time of the
    // checks.
    Ref<ParticleSystem> effect = grenade->explosionParticles;
    Throw(grenade, 10, "Enemy", 3, nullptr);

    world.StepFrames(kFuseFrames + 2);

    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->gameObject().activeInHierarchy());
    EXPECT_EQ(effect->transform().parent(), nullptr);
    EXPECT_TRUE(effect->isPlaying());
    // Losing its parent must not move the effect: it stays at the world position where the grenade
    // was.
    EXPECT_NEAR(effect->transform().position().x, 1, 1e-4);
    EXPECT_NEAR(effect->transform().position().z, 2, 1e-4);
}

TEST(GrenadeWeapon, ThrowerGoneBeforeTheBlastLeavesTheHitWithoutACauser) {
    World world;
    GameObject* thrower = world.CreateGameObject("Grenadier");
    DamageRecorder* enemy = MakeEnemy(world, "Knife", {0, 0, 1});
    GrenadeWeapon* grenade = MakeGrenade(world, {0, 0, 0});
    Throw(grenade, 20, "Enemy", 3, thrower);
    world.StepFrames(30);
    // The thrower goes at frame 30, with 90 frames of fuse left. The blast still deals its 20, but
    // the reference to the causer is empty by then, which the recorder writes as "none".
    world.Destroy(thrower);

    world.StepFrames(kFuseFrames);

    EXPECT_EQ(enemy->hits, (std::vector<std::string>{"20 from none"}));
}

// The game's layers and tags for the length of a test that reads content files.
struct GameSettings {
    GameSettings() {
        std::string error;
        loaded = BuildSettings::Load("build.json", settings, error);
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(loaded) << error;
        settings.Apply();
    }
    // Layer and tag names are shared by the whole process, so they are put back for the tests that
    // run afterwards.
    ~GameSettings() {
        Tags::ResetToDefaults();
        Layers::ResetToDefaults();
    }
    BuildSettings settings;
    bool loaded = false;
};

TEST(GrenadeWeapon, TemplateIsAThrowableGrenadeWithItsSoundAndSleepingEffect) {
    // Declared before the world so that it is destroyed after it: the names stay in force for as
    // long as any object exists.
    GameSettings game;
    World world;
    auto* grenade =
        InstantiateAs<GrenadeWeapon>(TemplateRef::FromFile("templates/Grenade.json"), {0, 0, 0}, Rotation::Identity());
    ASSERT_NE(grenade, nullptr);
    GameObject& o = grenade->gameObject();
    EXPECT_EQ(o.layer(), Layers::NameToLayer("Projectile"));
    auto* body = o.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 1);
    EXPECT_FLOAT_EQ(body->drag(), 2);
    EXPECT_FLOAT_EQ(body->angularDrag(), 1);
    auto* sphere = o.GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FALSE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 0.12f);
    auto* source = o.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_FALSE(source->isPlaying());
    Ref<ParticleSystem> effect = grenade->explosionParticles;
    ASSERT_TRUE(effect);
    // The effect must start as a sleeping child of the grenade, for the blast to wake it and let
    // it go.
    EXPECT_EQ(effect->transform().parent(), &o.transform());
    EXPECT_FALSE(effect->gameObject().activeSelf());

    body->SetUseGravity(false);  // no ground in this test
    DamageRecorder* enemy = MakeEnemy(world, "Knife", {0, 0, 3});
    // The enemy is 3 m away and the range is 4.5 m, so the template's grenade must hit it without
    // moving.
    grenade->ThrowGrenade({0, 0, 1}, 0, 45, "Enemy", 4.5f, nullptr);
    world.StepFrames(kFuseFrames + 2);
    EXPECT_EQ(enemy->hits.size(), 1u);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(world.GetSystem<AudioLog>().CountClip("GrenadeExplosion"), 1);
    // The blast comes near frame 120 and the effect lasts 120 more, so it is gone by frame 247,
    // where this step ends.
    world.StepFrames(125);  // the effect cleans itself up after 2 s
    EXPECT_FALSE(effect);
}

}  // namespace

