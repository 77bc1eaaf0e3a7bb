#pragma once

// A character holding one weapon, with its bullet pool, sounds, muzzle flash and animator, and a
// trigger that holds fire every frame the way the fire button does.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/SweepTestScene.h"
#include "game/combat/WeaponBase.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetData.h"

namespace weapontest {

inline DefaultNamespace::TargetData TargetOf(engine::GameObject* o) {
    DefaultNamespace::TargetData t;
    t.hasData = true;
    t.transform = &o->transform();
    t.hitPoint = o->transform().position();
    t.damagable = o->GetComponent<sweeptest::Dummy>();
    t.selectable = o->GetComponent<sweeptest::Dummy>();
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
        int before = weapon->playerData->currentBullets;
        weapon->FireWeapon2(target);
        if (weapon->playerData->currentBullets < before) shotTimes.push_back(engine::Time::time());
    }
};

template <class W>
struct Armed {
    engine::World& world;
    engine::GameObject* character;
    engine::GameObject* body;
    engine::GameObject* weaponObject;
    W* weapon;
    engine::Animator* animator;
    engine::AudioSource* audio;
    engine::ParticleSystem* flash;
    std::shared_ptr<DefaultNamespace::PlayerData> data = std::make_shared<DefaultNamespace::PlayerData>();
    std::shared_ptr<engine::AudioClip> shot = std::make_shared<engine::AudioClip>();
    std::shared_ptr<engine::AudioClip> click = std::make_shared<engine::AudioClip>();

    explicit Armed(engine::World& w, int bullets = 10)
        : world(w),
          character(w.CreateGameObject("Player")),
          body(w.CreateGameObject("Body", character)),
          weaponObject(w.CreateGameObject("Weapon", character)),
          weapon(nullptr),
          animator(body->AddComponent<engine::Animator>()),
          audio(nullptr),
          flash(nullptr) {
        audio = weaponObject->AddComponent<engine::AudioSource>();
        flash = weaponObject->AddComponent<engine::ParticleSystem>();
        data->currentBullets = bullets;
        weapon = weaponObject->AddComponent<W>();
        weapon->playerData = data;
        weapon->anim = animator;
        weapon->audioSource = audio;
        weapon->shootParticles = flash;
        weapon->shootSFX = shot;
        weapon->outOfBullet = click;
    }

    Trigger* HoldFire(DefaultNamespace::TargetData target = {}) {
        auto* t = character->AddComponent<Trigger>();
        t->weapon = weapon;
        t->target = target;
        return t;
    }

    int Played(const std::shared_ptr<engine::AudioClip>& clip) const {
        return static_cast<int>(std::count(audio->played.begin(), audio->played.end(), clip));
    }
    int StatesPlayed(const std::string& state, int layer) const {
        return static_cast<int>(std::count(animator->plays.begin(), animator->plays.end(), std::make_pair(state, layer)));
    }
    int Flashes() const { return flash->plays; }
};

}  // namespace weapontest
