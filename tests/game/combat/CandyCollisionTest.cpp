/*
 * Drives a breakable target with flung candies and checks its hit count, effects, coins and
 * removal. Each test builds the target in a fresh world, puts a tagged ball inside its trigger
 * volume and steps a few frames so that physics reports the contact. The coin is cloned from an
 * inactive prototype, and the clones are then counted among the world's root objects. Timings are
 * in frames of 1/60 s.
 */
#include "game/combat/CandyCollision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/World.h"
#include "engine/data/TemplateRef.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

struct Pinata {
    CandyCollision* target = nullptr;
    ParticleSystem* confetti = nullptr;
    GameObject* coinPrototype = nullptr;
};

// The piñata of the Halloween level, 1.2 m up, with a coin prototype parked under an inactive root.
Pinata MakePinata(World& world) {
    Pinata p;
    // Only the root is switched off. The coin under it keeps its own active flag, so a clone made
    // outside this root comes out active, as the first test expects.
    GameObject* prototypes = world.CreateGameObject("Prototipos");
    prototypes->SetActive(false);
    p.coinPrototype = world.CreateGameObject("BTC", prototypes);

    GameObject* o = world.CreateGameObject("Pinata");
    o->transform().SetPosition({0, 1.2f, -40});
    auto* volume = o->AddComponent<SphereCollider>();
    volume->SetRadius(0.8f);
    volume->SetIsTrigger(true);
    GameObject* fx = world.CreateGameObject("Confetti", o);
    p.confetti = fx->AddComponent<ParticleSystem>();
    p.confetti->SetPlayOnAwake(false);
    p.confetti->Stop();  // it woke before it was told not to play
    p.confetti->SetDuration(0.5f);
    p.target = o->AddComponent<CandyCollision>();
    p.target->soundEffect = AudioClip::Make("thump", 0.3f);
    p.target->particleEffect = p.confetti;
    p.target->btcItemTemplate = TemplateRef(p.coinPrototype);
    return p;
}

// A candy flung into the target: a kinematic ball that appears inside its volume.
GameObject* Fling(World& world, const std::string& tag = "Candy") {
    GameObject* o = world.CreateGameObject("Dulce");
    if (!tag.empty()) o->SetTag(tag);
    o->transform().SetPosition({0, 1.2f, -40});
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    o->AddComponent<SphereCollider>()->SetRadius(0.25f);
    return o;
}

// Counts clones only: the prototype is named "BTC" without the suffix and is a child, so it is
// neither matched nor visited.
int CoinsIn(World& world) {
    int n = 0;
    for (GameObject* root : world.roots())
        if (root->name() == "BTC(Clone)") ++n;
    return n;
}

TEST(CandyCollision, ThirdCandyBreaksItAndLeavesACoin) {
    World world;
    Pinata p = MakePinata(world);
    // Taken while the target is alive. The reference turns false once the object is destroyed,
    // whereas the raw pointers in the struct would dangle.
    Ref<GameObject> pinata(&p.target->gameObject());
    for (int hit = 1; hit <= 2; ++hit) {
        GameObject* candy = Fling(world);
        world.StepFrames(3);
        // The candy is removed before the next one appears, so each hit is a new body entering an
        // empty volume.
        world.DestroyImmediate(candy);
        EXPECT_EQ(p.target->currentCollisions(), hit);
        EXPECT_TRUE(p.confetti->isPlaying());
        EXPECT_EQ(CoinsIn(world), 0);
    }
    Fling(world);
    world.StepFrames(3);

    EXPECT_EQ(p.target->currentCollisions(), 3);
    EXPECT_EQ(world.GetSystem<AudioLog>().CountClip("thump"), 3);
    ASSERT_EQ(CoinsIn(world), 1);
    GameObject* coin = nullptr;
    for (GameObject* root : world.roots())
        if (root->name() == "BTC(Clone)") coin = root;
    EXPECT_NEAR(glm::distance(coin->transform().position(), Vector3(0, 1.2f, -40)), 0, 1e-4);
    // A quaternion with w of 1 is no rotation, so the coin stands upright.
    EXPECT_NEAR(coin->transform().rotation().w, 1, 1e-6);
    EXPECT_TRUE(coin->activeSelf());

    // Up to 57 frames after the break the piñata is still there; 8 more make 65, past the 60
    // frames of its last second.
    world.StepFrames(54);  // the piñata lasts 1 s after breaking
    EXPECT_TRUE(pinata);
    world.StepFrames(8);
    EXPECT_FALSE(pinata);
}

TEST(CandyCollision, HitsInItsLastSecondLeaveMoreCoins) {
    World world;
    Pinata p = MakePinata(world);
    for (int hit = 0; hit < 4; ++hit) {
        GameObject* candy = Fling(world);
        world.StepFrames(3);
        world.DestroyImmediate(candy);
    }
    EXPECT_EQ(p.target->currentCollisions(), 4);
    // The third and the fourth hit each leave a coin, since the count is already at the limit when
    // the fourth arrives.
    EXPECT_EQ(CoinsIn(world), 2);
    Ref<GameObject> pinata(&p.target->gameObject());
    world.StepFrames(70);  // both breaks asked for its removal
    EXPECT_FALSE(pinata);
    EXPECT_EQ(CoinsIn(world), 2);
}

TEST(CandyCollision, OnlyCandiesCountAndMissingEffectsAreSkipped) {
    World world;
    Pinata p = MakePinata(world);
    p.target->soundEffect = nullptr;
    p.target->particleEffect = nullptr;
    p.target->btcItemTemplate = nullptr;
    // With a limit of 1 a single counted hit is enough, so the "Player" body must leave the count
    // at 0 for the piñata to survive it.
    p.target->collisionsToDestroy = 1;
    GameObject* player = Fling(world, "Player");
    world.StepFrames(3);
    world.DestroyImmediate(player);
    EXPECT_EQ(p.target->currentCollisions(), 0);

    Ref<GameObject> pinata(&p.target->gameObject());
    Fling(world);
    world.StepFrames(3);
    EXPECT_EQ(p.target->currentCollisions(), 1);
    EXPECT_FALSE(p.confetti->isPlaying());
    EXPECT_EQ(world.GetSystem<AudioLog>().entries().size(), 0u);
    EXPECT_EQ(CoinsIn(world), 0);
    world.StepFrames(70);
    EXPECT_FALSE(pinata);
}

}  // namespace

