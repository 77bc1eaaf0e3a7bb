/*
 * Builds a world with a player ready to fight and hands tests direct pointers to its parts. The
 * constructor creates the objects in one batch, connects their components by hand and steps a
 * frame, so a test begins with a running scene. From there tests drive it through key presses,
 * damage or a swapped weapon, and read the result from the components or the animator's current
 * state.
 */
#pragma once

// The story character armed as the player template arms it: pistol, rifle and bat under the root,
// weapon selection, combat, target selection, the player's animator with its clip events, an aim
// line and a grenade pivot, in a scene made in code.

#include "game/player/PlayerCombat.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/combat/AK47Weapon.h"
#include "game/combat/AnimationEvents.h"
#include "game/combat/BatWeapon.h"
#include "game/combat/Health.h"
#include "game/combat/PistolWeapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetSelection.h"
#include "game/player/WeaponSelection.h"

namespace combattest {

// Passed explicitly to the frames stepped here, so cooldowns and clips advance by the same amount
// on each run.
constexpr float kDt = 1.0f / 60.0f;
// The targeting sweep below looks at this layer alone, so a test enemy has to be put on it to be
// found.
constexpr int kEnemyLayer = 10;

// A weapon that only counts the fire requests that reach it.
class CountingWeapon : public DefaultNamespace::WeaponBase {
    PB_COMPONENT(CountingWeapon)
public:
    int fired = 0;
    // The co_return makes this a coroutine that finishes without waiting for anything.
    engine::Task StartWeapon() override { co_return; }
    void StopWeapon() override {}
    // Requests through this overload are not counted; only FireWeapon2 raises the number.
    void FireWeapon() override {}
    void FireWeapon2(DefaultNamespace::TargetData) override { ++fired; }
};

struct CombatScene {
    // The raw pointers below refer to objects created in this world, so they are valid only while
    // it lives and the object has not been destroyed.
    engine::World world;
    // Player, weapons and combat are all given this one object, so ammunition and grenades are
    // counted in a single place.
    std::shared_ptr<DefaultNamespace::PlayerData> data = std::make_shared<DefaultNamespace::PlayerData>();
    engine::GameObject* root = nullptr;
    engine::GameObject* rig = nullptr;
    engine::GameObject* grenade = nullptr;  // the grenade prototype
    engine::GameObject* pivot = nullptr;
    Script::Player* player = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    DefaultNamespace::AnimationEvents* events = nullptr;
    DefaultNamespace::PistolWeapon* pistol = nullptr;
    DefaultNamespace::AK47Weapon* rifle = nullptr;
    DefaultNamespace::BatWeapon* bat = nullptr;
    CountingWeapon* counter = nullptr;  // a fourth weapon object, inactive, for counting requests
    DefaultNamespace::WeaponSelection* selection = nullptr;
    DefaultNamespace::PlayerCombat* combat = nullptr;
    engine::LineRenderer* line = nullptr;
    DefaultNamespace::TargetSelection* targeting = nullptr;

    CombatScene() {
        data->maxHealth = 100;
        data->startBullets = 60;
        data->startGranades = 2;
        // Fields are assigned after AddComponent, so the batch stays open until all the references
        // between the parts are in place.
        world.BeginCreationBatch();
        auto* protos = world.CreateGameObject("Prototipos");
        // An inactive parent keeps the grenade prototype out of play; the combat refers to it as a
        // template.
        protos->SetActive(false);
        grenade = world.CreateGameObject("Grenade", protos);

        rig = world.CreateGameObject("CameraRig");
        root = world.CreateGameObject("Player");
        root->SetTag("Player");
        body = root->AddComponent<engine::Rigidbody>();
        body->SetMass(70);
        // There is no floor in this scene, so gravity would pull the character down while a test
        // runs.
        body->SetUseGravity(false);
        root->AddComponent<DefaultNamespace::Health>();
        player = root->AddComponent<Script::Player>();
        player->playerDataAsset = data;
        player->cameraTransform = &rig->transform();
        // The sweep of the player template: ahead of the character, on the enemy layer only.
        targeting = root->AddComponent<DefaultNamespace::TargetSelection>();
        // With the root at the origin and facing +z, the sweep starts at (0, 1, 0.3).
        targeting->colliderRay.origin = &root->transform();
        targeting->colliderRay.upPosition = 1;
        targeting->colliderRay.forwardSeparation = 0.3f;
        targeting->colliderRay.distance = 12;
        targeting->colliderRay.radius = 1.2f;
        targeting->colliderRay.layerMask = engine::LayerMask::Of(kEnemyLayer);

        auto* model = world.CreateGameObject("Body", root);
        animator = model->AddComponent<engine::Animator>();
        // This is the authored controller, so the state names used by the weapons must exist in
        // that asset.
        animator->SetController(
            engine::AnimatorControllerAsset::LoadFile(std::string(PB_CONTENT_DIR) + "/assets/animators/Player.json"));
        events = model->AddComponent<DefaultNamespace::AnimationEvents>();

        // Only the pistol starts active. That has to agree with the current weapon and index of
        // the selection and with the weapon of the combat, all set further down.
        pistol = Weapon<DefaultNamespace::PistolWeapon>("Pistola", DefaultNamespace::WeaponType::Pistol, true);
        pistol->timeToShootAgain = 0.45f;
        rifle = Weapon<DefaultNamespace::AK47Weapon>("Rifle", DefaultNamespace::WeaponType::Riffle, false);
        rifle->timeToShootAgain = 0.15f;
        bat = Weapon<DefaultNamespace::BatWeapon>("Bate", DefaultNamespace::WeaponType::Bat, false);
        // These name states on layer 2 of the player's controller. Their clips raise the swing
        // events, which is why the bat also gets the model's event component.
        bat->idBateo = "Bat_Swing";
        bat->idBateoSpecial = "Bat_Special";
        bat->animator = animator;
        bat->animationEvents = events;
        // Left out of the selection's list, so changing weapons left or right never reaches it.
        counter = Weapon<CountingWeapon>("Contador", DefaultNamespace::WeaponType::Pistol, false);

        pivot = world.CreateGameObject("GrenadePivot", root);
        pivot->transform().SetLocalPosition({0.3f, 1.5f, 0.6f});
        line = world.CreateGameObject("AimLine", root)->AddComponent<engine::LineRenderer>();
        line->SetPositionCount(2);

        selection = root->AddComponent<DefaultNamespace::WeaponSelection>();
        // The order matters, because indexSelected is a position in this list: 0 is the pistol and
        // 2 the bat.
        selection->weaponBases = {pistol, rifle, bat};
        selection->currentWeapon = pistol;
        selection->indexSelected = 0;
        combat = root->AddComponent<DefaultNamespace::PlayerCombat>();
        combat->lineRenderer = line;
        combat->weapon = pistol;
        combat->playerData = data;
        combat->grenadeWeapon = engine::TemplateRef(grenade);
        combat->grenadePivot = &pivot->transform();
        world.EndCreationBatch();
        // One frame is run here so that tests do not begin with the very first update.
        world.StepFrames(1, kDt);
    }

    // Makes a weapon object under the root with a muzzle child as its attack point. The root and
    // the animator must exist before the call, since the weapon takes the pointers as they are at
    // that moment.
    template <class W>
    W* Weapon(const char* name, DefaultNamespace::WeaponType type, bool active) {
        auto* o = world.CreateGameObject(name, root);
        auto* muzzle = world.CreateGameObject("Muzzle", o);
        muzzle->transform().SetLocalPosition({0.2f, 1.2f, 0.5f});
        W* w = o->AddComponent<W>();
        w->weaponType = type;
        w->attackPoint = &muzzle->transform();
        w->playerData = data;
        w->anim = animator;
        // Done last, so an inactive weapon has its fields filled in just like the active one.
        o->SetActive(active);
        return w;
    }

    // Hands the counting weapon to the combat in place of the pistol.
    void HoldCounter() {
        pistol->gameObject().SetActive(false);
        counter->gameObject().SetActive(true);
        // Only the combat is redirected; the selection still has the pistol as its current weapon.
        combat->weapon = counter;
    }
    // The key is down for one stepped frame. The release comes after that step, so the world first
    // runs with the key up on the next frame a test steps.
    void Press(const char* key) {
        world.input().SetKey(key, true);
        world.StepFrames(1, kDt);
        world.input().SetKey(key, false);
    }
    // Ten times the maximum health of 100, so one call is enough even from full health.
    void Kill() { player->health->ReduceLife(1000); }
    std::string pose() const { return animator->GetCurrentStateInfo(0).name; }
};

}  // namespace combattest

