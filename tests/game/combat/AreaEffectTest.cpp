/*
 * Tests a tripwire that wakes a second object: crossing the wire switches on the target's sphere
 * and plays a sound, the sphere goes off after colliderActiveTime, and animationDelay later the
 * target's animation plays. MakeTrap builds both objects, with parts left out on request, and
 * MakeWalker makes the visitor that may set it off. Frames are run before a visitor appears,
 * because the effect does its setup on the first one. Times are read from the world's clock and
 * checked to within a frame or two.
 */
#include "game/combat/AreaEffect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/Mine.h"

using namespace engine;

namespace {

// Pointers to the parts a test inspects; those left out through TrapParts stay null and must be
// checked before use.
struct Trap {
    AreaEffect* effect = nullptr;
    GameObject* target = nullptr;
    SphereCollider* sphere = nullptr;  // on the target
    Animator* animator = nullptr;      // on the target
};

struct TrapParts {
    bool sphere = true;
    bool animator = true;
    bool sound = true;
    bool target = true;
};

// A tripwire across the path and, a few metres off, the hidden mine it wakes.
Trap MakeTrap(World& world, TrapParts parts = {}) {
    Trap trap;
    if (parts.target) {
        trap.target = world.CreateGameObject("Mina_Oculta");
        // With its radius of 3.5 the sphere reaches a walker at the origin, 2.7 m away, but not
        // one at x = 6, 7.4 m away.
        trap.target->transform().SetPosition({-1, 0, 2.5f});
        if (parts.sphere) {
            trap.sphere = trap.target->AddComponent<SphereCollider>();
            trap.sphere->SetRadius(3.5f);
            trap.sphere->SetIsTrigger(true);
        }
        if (parts.animator) {
            trap.animator = trap.target->AddComponent<Animator>();
            trap.animator->SetController(
                AnimatorControllerAsset::LoadFile(std::string(PB_CONTENT_DIR) + "/assets/animators/Mine.json"));
        }
    }
    GameObject* wire = world.CreateGameObject("Cable_Trampa");
    wire->transform().SetPosition({0, 0.5f, 0});
    auto* volume = wire->AddComponent<BoxCollider>();
    // The wire covers x from -8 to 8 and z from -0.5 to 0.5, so a walker of radius 0.3 is clear of
    // it at z = 2.
    volume->SetSize({16, 1, 1});
    volume->SetIsTrigger(true);
    trap.effect = wire->AddComponent<AreaEffect>();
    trap.effect->targetObject = trap.target;
    trap.effect->colliderActiveTime = 4;
    if (parts.sound) trap.effect->activationSound = AudioClip::Make("click-beep", 0.5f);
    trap.effect->animationName = "Mina_Apagada";
    trap.effect->animationDelay = 2;
    return trap;
}

// A walker that only carries a tag: kinematic, placed by hand.
GameObject* MakeWalker(World& world, const std::string& tag, const Vector3& at) {
    GameObject* o = world.CreateGameObject(tag.empty() ? "Walker" : tag);
    if (!tag.empty()) o->SetTag(tag);
    o->transform().SetPosition(at);
    // Kinematic, so gravity and contacts leave the walker where the test puts it.
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    o->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    return o;
}

bool StepUntil(World& world, const std::function<bool()>& done, int maxFrames = 900) {
    // The condition is tested before each step and once more after the last, so the clock still
    // shows the frame in which it came true. 900 frames are 15 s; running out gives false.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        world.Step(1.0f / 60.0f);
    }
    return done();
}

std::string StateOf(const Trap& trap) { return trap.animator->GetCurrentStateInfo(0).name; }

TEST(AreaEffect, FirstFrameSwitchesTheTargetSphereOffAndGivesItTheSound) {
    World world;
    Trap trap = MakeTrap(world);
    world.StepFrames(1);

    EXPECT_FALSE(trap.sphere->enabled());
    ASSERT_NE(trap.effect->audioSource(), nullptr);
    EXPECT_EQ(&trap.effect->audioSource()->gameObject(), trap.target);
    EXPECT_EQ(trap.effect->audioSource()->clip(), trap.effect->activationSound);
    EXPECT_EQ(trap.effect->sphereCollider(), trap.sphere);
    EXPECT_EQ(world.GetSystem<AudioLog>().CountClip("click-beep"), 0);
}

TEST(AreaEffect, PlayerCrossingFiresSphereSoundThenAnimation) {
    World world;
    Trap trap = MakeTrap(world);
    world.StepFrames(2);
    MakeWalker(world, "Player", {3, 0, 0});

    ASSERT_TRUE(StepUntil(world, [&] { return trap.effect->hasTriggered(); }));
    const double firedAt = world.time().time;
    EXPECT_TRUE(trap.sphere->enabled());
    EXPECT_EQ(world.GetSystem<AudioLog>().CountClip("click-beep"), 1);

    ASSERT_TRUE(StepUntil(world, [&] { return !trap.sphere->enabled(); }));
    EXPECT_NEAR(world.time().time - firedAt, 4, 1.0 / 60 + 1e-6);
    EXPECT_EQ(StateOf(trap), "Idle");

    ASSERT_TRUE(StepUntil(world, [&] { return StateOf(trap) == "Mina_Apagada"; }));
    // 4 s of sphere plus 2 s of delay make 6; the two waits may each end a frame late, hence twice
    // the tolerance.
    EXPECT_NEAR(world.time().time - firedAt, 6, 2.0 / 60 + 1e-6);
}

TEST(AreaEffect, FiresOnceAndOnlyForThePlayer) {
    World world;
    Trap trap = MakeTrap(world);
    world.StepFrames(2);
    GameObject* enemy = MakeWalker(world, "Enemy", {3, 0, 0});
    world.StepFrames(30);
    EXPECT_FALSE(trap.effect->hasTriggered());
    EXPECT_FALSE(trap.sphere->enabled());
    world.DestroyImmediate(enemy);

    GameObject* player = MakeWalker(world, "Player", {3, 0, 0});
    world.StepFrames(30);
    ASSERT_TRUE(trap.effect->hasTriggered());
    // Out and back in while the sphere is still on, and again once the trap is spent.
    for (float z : {5.0f, 0.0f}) {
        // Half a second at each spot keeps the whole trip within the 4 s the sphere is on.
        player->transform().SetPosition({3, 0, z});
        world.StepFrames(30);
    }
    // 8 s takes the trap past its full 6 s, so the next crossing meets a spent one.
    world.StepFrames(480);
    player->transform().SetPosition({3, 0, 5});
    world.StepFrames(10);
    player->transform().SetPosition({3, 0, 0});
    world.StepFrames(30);

    EXPECT_EQ(world.GetSystem<AudioLog>().CountClip("click-beep"), 1);
    EXPECT_FALSE(trap.sphere->enabled());
}

TEST(AreaEffect, TargetWithoutSomePartsStillFiresTheRest) {
    struct Case {
        const char* name;
        TrapParts parts;
        int sounds;
    };
    const std::vector<Case> cases = {
        {"no sphere", {.sphere = false}, 1},
        {"no animator", {.animator = false}, 1},
        {"no sound", {.sound = false}, 0},
        {"no target", {.target = false}, 0},
    };
    for (const Case& c : cases) {
        World world;
        Trap trap = MakeTrap(world, c.parts);
        world.StepFrames(2);
        MakeWalker(world, "Player", {3, 0, 0});

        world.StepFrames(30);
        EXPECT_TRUE(trap.effect->hasTriggered()) << c.name;
        // The audio source sits on the target, so with no target there is nothing to play the
        // sound from.
        EXPECT_EQ(world.GetSystem<AudioLog>().CountClip("click-beep"), c.sounds) << c.name;
        if (trap.sphere) {
            EXPECT_TRUE(trap.sphere->enabled()) << c.name;
        }
        // 430 frames since the walker came are 7.2 s, beyond the 6 s the sequence takes; the
        // animation must come even where there was no sphere to switch off.
        world.StepFrames(400);
        if (trap.sphere) {
            EXPECT_FALSE(trap.sphere->enabled()) << c.name;
        }
        if (trap.animator) {
            EXPECT_EQ(StateOf(trap), "Mina_Apagada") << c.name;
        }
    }
}

// The wire's sphere is the hidden mine's own volume: while it is on, a player inside arms the mine.
TEST(AreaEffect, TripwireArmsTheHiddenMineOnlyWhileItsSphereIsOn) {
    struct Case {
        const char* name;
        Vector3 crossing;   // where the player crosses the wire
        float walkInAfter;  // seconds later the player walks to the mine (negative: never)
        bool armed;
    };
    const std::vector<Case> cases = {
        {"crossing within the sphere", {0, 0, 0}, -1, true},
        {"walking in while it is on", {6, 0, 0}, 2, true},
        {"walking in once it is off", {6, 0, 0}, 5, false},
        {"crossing far off", {6, 0, 0}, -1, false},
    };
    for (const Case& c : cases) {
        World world;
        Trap trap = MakeTrap(world);
        auto* mine = trap.target->AddComponent<Mine>();
        mine->anim = trap.animator;
        mine->timeToExplode = 0.6f;
        // The sphere starts enabled, so the effect needs its first frame to switch it off before a
        // player is near.
        world.StepFrames(2);

        GameObject* player = MakeWalker(world, "Player", c.crossing);
        world.StepFrames(5);
        player->transform().SetPosition(c.crossing + Vector3(0, 0, 2));  // past the wire
        if (c.walkInAfter >= 0) {
            // Counting the 5 frames above, the walk comes at 2.1 s, while the sphere is on, or at
            // 5.1 s, a second after it went off.
            world.StepFrames(static_cast<int>(c.walkInAfter * 60));
            player->transform().SetPosition({-1, 0, 3});
        }
        // Half a second is enough to arm the mine and still under its 0.6 s timeToExplode. For a
        // player inside from the start, 5 + 30 frames are 0.58 s, so the mine is still seen armed.
        world.StepFrames(30);
        EXPECT_EQ(mine->isPlayingMine(), c.armed) << c.name;
    }
}

}  // namespace

