/*
 * Lets a test fire a weapon and observe the effects. Armed creates the objects in the test's World
 * and gives the weapon a PlayerData that the test can read too; HoldFire adds a Trigger, which
 * calls the weapon on each Update and compares the bullet count before and after. TargetOf makes
 * the target data, and results are read from the pool, the recorded shot times, the audio log and
 * the animator.
 */
#pragma once

// A character holding one weapon, with its bullet pool, sounds, muzzle flash and animator, and a
// trigger that holds fire every frame the way the fire button does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/SweepTestScene.h"
#include "game/combat/WeaponBase.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetData.h"

namespace weapontest {

// The object must not be null. The hit point is a copy of its position at this moment and does not
// follow a later move. The damage and selection sides both come from the same TargetDouble.
inline DefaultNamespace::TargetData TargetOf(engine::GameObject* o) {
    DefaultNamespace::TargetData t;
    t.hasData = true;
    t.transform = &o->transform();
    t.hitPoint = o->transform().position();
    t.damagable = o->GetComponent<sweeptest::TargetDouble>();
    t.selectable = o->GetComponent<sweeptest::TargetDouble>();
    return t;
}

// Calls FireWeapon2 every frame while held and notes when a bullet left the pool.
class Trigger : public engine::Behaviour {
    PB_COMPONENT(Trigger)
public:
    DefaultNamespace::WeaponBase* weapon = nullptr;
    DefaultNamespace::TargetData target;
    bool held = true;
    std::vector<double> shotTimes;
    void Update() override {
        if (!held || !weapon) return;
        // A drop in the count tells a real shot from a cooldown frame or an empty click, neither
        // of which adds a time. The weapon's playerData must be set by now.
        int before = weapon->playerData->currentBullets;
        weapon->FireWeapon2(target);
        if (weapon->playerData->currentBullets < before) shotTimes.push_back(engine::Time::time());
    }
};

// The character's hands: shots on layer 1, bat swings with their clip events on layer 2.
inline std::shared_ptr<engine::AnimatorControllerAsset> HandsController() {
    std::string error;
    std::shared_ptr<const engine::AnimatorController> c =
        engine::AnimatorController::Load(PB_TEST_FIXTURES "/animators/WeaponHands.json", &error);
    // A non-fatal check, because ASSERT_TRUE can't be used in a function that returns a value.
    EXPECT_TRUE(c) << error;
    return std::make_shared<engine::AnimatorControllerAsset>(c);
}

template <class W>
struct Armed {
    engine::World& world;
    // Members are initialised in the order they are declared, so character must stay ahead of body
    // and weaponObject, which are created as its children. The world is held by reference and must
    // outlive this struct.
    engine::GameObject* character;
    engine::GameObject* body;
    engine::GameObject* weaponObject;
    W* weapon = nullptr;
    engine::Animator* animator = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::ParticleSystem* flash = nullptr;
    std::shared_ptr<DefaultNamespace::PlayerData> data = std::make_shared<DefaultNamespace::PlayerData>();
    std::shared_ptr<engine::AudioClip> shot = engine::AudioClip::Make("shot", 0.1f);
    std::shared_ptr<engine::AudioClip> click = engine::AudioClip::Make("click", 0.05f);

    explicit Armed(engine::World& w, int bullets = 10)
        : world(w),
          character(w.CreateGameObject("Player")),
          body(w.CreateGameObject("Body", character)),
          weaponObject(w.CreateGameObject("Weapon", character)) {
        animator = body->AddComponent<engine::Animator>();
        animator->SetController(HandsController());
        audio = weaponObject->AddComponent<engine::AudioSource>();
        flash = weaponObject->AddComponent<engine::ParticleSystem>();
        // Keeps the flash off from the start, so a flash seen playing later was started by the
        // weapon.
        flash->SetPlayOnAwake(false);
        flash->Stop();
        data->currentBullets = bullets;
        weapon = weaponObject->AddComponent<W>();
        weapon->playerData = data;
        weapon->anim = animator;
        weapon->audioSource = audio;
        weapon->shootParticles = flash;
        weapon->shootSFX = shot;
        weapon->outOfBullet = click;
    }

    // Each call adds a new Trigger, already held; left out, the target is an empty one.
    Trigger* HoldFire(DefaultNamespace::TargetData target = {}) {
        auto* t = character->AddComponent<Trigger>();
        t->weapon = weapon;
        t->target = target;
        return t;
    }

    // Times the clip has been played by any source of the world.
    int Played(const std::shared_ptr<engine::AudioClip>& clip) const {
        // The count goes by name, so clips that must be told apart need different names, as shot
        // and click have.
        return world.GetSystem<engine::AudioLog>().CountClip(clip->name());
    }
    bool Playing(const std::string& state, int layer) const {
        return animator->GetCurrentStateInfo(layer).IsName(state);
    }
};

}  // namespace weapontest
