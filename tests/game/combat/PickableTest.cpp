/*
 * Checks what a pickup does when a tagged walker enters it: it gives its ammunition, grenades,
 * health or coin, then removes itself, while its sound and particles stay behind until they have
 * finished. PickupScene builds the pickup and a walker, and Collect calls the trigger handler
 * directly, then steps a frame so that the removal has taken effect. The last test reaches the
 * same handler through moving bodies instead.
 */
#include "game/combat/AmmoPickup.h"
#include "game/combat/BTCPickup.h"
#include "game/combat/GranadePickup.h"
#include "game/combat/HealthPickup.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioLog.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Player.h"

using DefaultNamespace::PlayerData;

namespace {

// A pickup with its collect sound on a child, as the pickup templates author it, and something
// tagged to walk into it.
struct PickupScene {
    // Has to stay the first member, since the walker is created in it.
    engine::World world;
    engine::GameObject* walker = world.CreateGameObject("Walker");
    engine::CapsuleCollider* walkerCollider = walker->AddComponent<engine::CapsuleCollider>();
    // Shared with the pickup under test, so the counters it changes can be read here after it has
    // been destroyed.
    std::shared_ptr<PlayerData> data = std::make_shared<PlayerData>();

    PickupScene() { walker->SetTag("Player"); }

    template <class T>
    T* Make(bool withSound = true, bool withClip = true) {
        // Inside the batch the pickup does not wake until its sound child is in place.
        world.BeginCreationBatch();
        auto* object = world.CreateGameObject("Pickup");
        object->transform().SetPosition({2, 0.5f, 3});
        T* pickup = object->template AddComponent<T>();
        if (withSound) {
            auto* sound = world.CreateGameObject("Sonido", object)->AddComponent<engine::AudioSource>();
            // Otherwise the clip could play on creation and be mistaken for the sound of
            // collecting.
            sound->SetPlayOnAwake(false);
            if (withClip) sound->SetClip(engine::AudioClip::Make("collect", 0.5f));
        }
        world.EndCreationBatch();
        return pickup;
    }
    // The end of the frame in which the pickup was collected.
    void Collect(Pickable* p) {
        // Calls the handler without physics, so it does not matter where the walker stands.
        p->OnTriggerEnter(*walkerCollider);
        world.StepFrames(1);
    }
    bool Exists(const char* name) const { return world.Find(name) != nullptr; }
};

}  // namespace

TEST(Pickable, GetsItsTriggerSphereOfHalfAMetre) {
    PickupScene s;
    auto* p = s.Make<AmmoPickup>();
    // Make adds no collider, so any sphere found here was provided by the pickup itself.
    auto* sphere = p->GetComponent<engine::SphereCollider>();
    ASSERT_TRUE(sphere);
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 0.5f);
    EXPECT_EQ(p->TagToDetect(), "Player");
}

TEST(Pickable, AnEnemyWalkingOverItDoesNotCollectIt) {
    PickupScene s;
    s.walker->SetTag("Enemy");
    auto* p = s.Make<AmmoPickup>();
    p->playerData = s.data;
    s.data->currentBullets = 5;
    s.Collect(p);
    EXPECT_EQ(s.data->currentBullets, 5);
    EXPECT_TRUE(s.Exists("Pickup"));
}

TEST(Pickable, AmmunitionAndGrenadesAddWithoutALimit) {
    PickupScene s;
    s.data->currentBullets = 95;
    s.data->currentGranades = 9;
    auto* ammo = s.Make<AmmoPickup>();
    ammo->playerData = s.data;
    s.Collect(ammo);
    // 95 and the default 10 make 105: the count is not capped at 100.
    EXPECT_EQ(s.data->currentBullets, 105);
    auto* grenade = s.Make<GranadePickup>();
    grenade->playerData = s.data;
    grenade->granadesToGive = 2;
    s.Collect(grenade);
    EXPECT_EQ(s.data->currentGranades, 11);
    EXPECT_FALSE(s.Exists("Pickup"));
}

TEST(Pickable, TheCollectSoundOutlivesThePickupByItsClip) {
    PickupScene s;
    auto* p = s.Make<AmmoPickup>();
    // Fetched now because the pickup is gone after Collect, while the sound lives on.
    auto* sound = p->GetComponentInChildren<engine::AudioSource>();
    s.Collect(p);
    EXPECT_FALSE(s.Exists("Pickup"));
    ASSERT_TRUE(s.Exists("Sonido"));
    EXPECT_EQ(s.world.GetSystem<engine::AudioLog>().CountClip("collect"), 1);
    // The sound has been moved out from under the pickup, or it would have been destroyed along
    // with it.
    EXPECT_EQ(sound->transform().parent(), nullptr);
    // Just longer than the clip's 0.5 s, after which the sound object has to remove itself.
    s.world.RunFor(0.55);
    EXPECT_FALSE(s.Exists("Sonido"));
}

TEST(Pickable, ACollectSoundWithoutAClipStillLetsThePickupBeCollected) {
    PickupScene s;
    s.data->currentBullets = 0;
    // An audio source is there but has no clip, so there is no length to wait for and the sound
    // object may go on the next frame.
    auto* p = s.Make<AmmoPickup>(true, false);
    p->playerData = s.data;
    s.Collect(p);
    EXPECT_EQ(s.data->currentBullets, 10);
    EXPECT_FALSE(s.Exists("Pickup"));
    s.world.StepFrames(1);
    EXPECT_FALSE(s.Exists("Sonido"));
}

TEST(Pickable, TheEffectIsDetachedAndRemovedAfterItsDuration) {
    PickupScene s;
    // Made without a sound, so that the effect is the only thing left behind.
    auto* p = s.Make<AmmoPickup>(false);
    auto* effect = s.world.CreateGameObject("Brillo", &p->gameObject())->AddComponent<engine::ParticleSystem>();
    effect->SetPlayOnAwake(false);
    effect->SetDuration(1.0f);
    p->SetParticles(effect);
    s.Collect(p);
    ASSERT_TRUE(s.Exists("Brillo"));
    EXPECT_TRUE(effect->isPlaying());
    // Slightly more than the effect's duration of 1 s.
    s.world.RunFor(1.05);
    EXPECT_FALSE(s.Exists("Brillo"));
}

TEST(Pickable, ACoinRaisesTheCoinEventAndDisappears) {
    PickupScene s;
    auto coins = std::make_shared<DefaultNamespace::BtcEventAsset>();
    int counted = 0;
    coins->OnGrabBTC.Add("counter", [&] { ++counted; });
    auto* coin = s.Make<BTCPickup>();
    coin->btcEventAsset = coins;
    coin->audioSource = coin->GetComponentInChildren<engine::AudioSource>();
    s.Collect(coin);
    EXPECT_EQ(counted, 1);
    EXPECT_FALSE(s.Exists("Pickup"));
}

TEST(Pickable, ACoinWithNobodyCountingStillDisappears) {
    PickupScene s;
    auto* coin = s.Make<BTCPickup>();
    // The event has no listeners, and raising it must neither fail nor keep the coin from being
    // removed.
    coin->btcEventAsset = std::make_shared<DefaultNamespace::BtcEventAsset>();
    s.Collect(coin);
    EXPECT_FALSE(s.Exists("Pickup"));
}

TEST(Pickable, HealthHealsTheCharacterUpToItsMaximum) {
    PickupScene s;
    auto* player = s.walker->AddComponent<Script::Player>();
    s.world.StepFrames(1);
    // Leaves room for just 5 more, so the pickup's healing has to stop at 100.
    player->health->life = 95;
    int changes = 0;
    player->health->OnHealthChange.Add("bar", [&](float, float) { ++changes; });
    auto* first = s.Make<HealthPickup>();
    s.Collect(first);
    EXPECT_FLOAT_EQ(player->health->life, 100);
    // At full health it changes nothing, but still tells the bar and is used up.
    auto* second = s.Make<HealthPickup>();
    s.Collect(second);
    EXPECT_FLOAT_EQ(player->health->life, 100);
    // One change for each pickup, including the second, which found life already full.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(s.Exists("Pickup"));
}

TEST(Pickable, HealthInASceneWithoutTheStoryCharacterIsUsedUpWithoutHealing) {
    PickupScene s;
    // The walker has the right tag but no Player component, so there is no health to restore.
    auto* p = s.Make<HealthPickup>();
    s.Collect(p);
    EXPECT_FALSE(s.Exists("Pickup"));
}

TEST(Pickable, TheHealthGivenIsAtLeastOne) {
    PickupScene s;
    auto* p = s.Make<HealthPickup>();
    p->healthToBeGiven = -4;
    // Raises the authored -4 to 1, so that a pickup cannot take life away.
    p->OnValidate();
    EXPECT_FLOAT_EQ(p->healthToBeGiven, 1);
}
TEST(Pickable, ASoundOnThePickupItselfDoesNotCarryThePickupAway) {
    PickupScene s;
    s.world.BeginCreationBatch();
    auto* object = s.world.CreateGameObject("Pickup");
    auto* own = object->AddComponent<engine::AudioSource>();
    own->SetPlayOnAwake(false);
    // Much longer than the single frame Collect steps, so a pickup kept alive for its sound would
    // still be found.
    own->SetClip(engine::AudioClip::Make("collect", 2.0f));
    auto* p = object->AddComponent<AmmoPickup>();
    p->playerData = s.data;
    s.world.EndCreationBatch();
    s.data->currentBullets = 0;
    s.Collect(p);
    EXPECT_EQ(s.data->currentBullets, 10);
    EXPECT_FALSE(s.Exists("Pickup")) << "detaching the source would have detached the pickup and kept it 2 s";
}

TEST(Pickable, WalkingIntoItsTriggerCollectsItOnce) {
    PickupScene s;
    s.data->currentBullets = 0;
    auto* ammo = s.Make<AmmoPickup>();
    ammo->playerData = s.data;
    // The walker's body carries its capsule into the sphere at 3 m/s, and on through it.
    s.walkerCollider->SetCenter({0, 0.9f, 0});
    s.walker->transform().SetPosition({2, 0, 0});
    auto* body = s.walker->AddComponent<engine::Rigidbody>();
    // There is no floor, so gravity would pull the walker down and past the pickup.
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 3});
    // After half a second at 3 m/s the walker is at z 1.5, still 1.5 m short of the pickup at z 3.
    s.world.RunFor(0.5);
    EXPECT_EQ(s.data->currentBullets, 0) << "not there yet";
    // By now the walker has covered 6 m and left the sphere on the far side. A count of 10 and not
    // 20 shows that it was collected once.
    s.world.RunFor(1.5);
    EXPECT_EQ(s.data->currentBullets, 10);
    EXPECT_FALSE(s.Exists("Pickup"));
}
