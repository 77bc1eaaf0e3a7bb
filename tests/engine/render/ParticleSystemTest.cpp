/*
 * Checks when a particle system counts as playing while the world's simulated time advances, and
 * what happens to its object when the play runs out. Adding the component to an active object
 * starts it at once, so tests that need a known start set the duration and then call Play again
 * before running the world.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

TEST(ParticleSystem, PlayEndsAfterItsDurationUnlessLooping) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        World world;
        auto* p = world.CreateGameObject("confetti")->AddComponent<ParticleSystem>();
        EXPECT_TRUE(p->isPlaying());  // played on awake
        p->Stop();
        EXPECT_FALSE(p->isPlaying());
        p->SetDuration(0.5f);
        p->SetLoop(loop);
        p->Play();
        // 0.45 s falls short of the 0.5 s duration, and the further 0.1 s makes 0.55 s, past it,
        // so only the looping system still plays.
        world.RunFor(0.45);
        EXPECT_TRUE(p->isPlaying());
        world.RunFor(0.1);
        EXPECT_EQ(p->isPlaying(), loop);
        p->Stop();
        EXPECT_FALSE(p->isPlaying());
    }
}

TEST(ParticleSystem, FreezesWithScaledTime) {
    World world;
    auto* p = world.CreateGameObject("flame")->AddComponent<ParticleSystem>();
    p->SetDuration(0.5f);
    p->Play();
    // With the scale at 0, two seconds of running add nothing to the system's time, so its 0.5 s
    // never run out.
    world.time().timeScale = 0.0f;
    world.RunFor(2.0);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->time(), 0.0f);
}

TEST(ParticleSystem, PlaysWhenItsInactiveObjectIsActivated) {
    World world;
    GameObject* explosion = world.CreateGameObject("explosion");
    GameObject* effect = world.CreateGameObject("smoke", explosion);
    effect->SetActive(false);
    auto* p = effect->AddComponent<ParticleSystem>();
    world.StepFrames(5);
    EXPECT_FALSE(p->isPlaying());
    effect->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    effect->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
}

TEST(ParticleSystem, StopActionActsOnceThePlayRunsOut) {
    struct Case {
        ParticleSystem::StopAction action;
        bool exists;
        bool active;
    };
    const Case cases[] = {
        {ParticleSystem::StopAction::None, true, true},
        {ParticleSystem::StopAction::Disable, true, false},
        {ParticleSystem::StopAction::Destroy, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        World world;
        GameObject* o = world.CreateGameObject("spark");
        auto* p = o->AddComponent<ParticleSystem>();
        p->SetDuration(0.25f);
        p->SetStopAction(c.action);
        p->Play();
        // The Destroy case removes the object once 0.25 s have passed, so later checks go through
        // the Ref and not through o.
        Ref<GameObject> ref(o);
        world.RunFor(0.2);
        EXPECT_TRUE(ref && ref->activeSelf());
        world.RunFor(0.1);
        EXPECT_EQ(static_cast<bool>(ref), c.exists);
        if (ref) {
            EXPECT_EQ(ref->activeSelf(), c.active);
        }
    }
}

}  // namespace
}  // namespace engine
