#include "app/Bot.h"

#include "app/InputDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/Layers.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/AmmoPickup.h"
#include "game/combat/GrenadeWeapon.h"
#include "game/combat/Health.h"
#include "game/combat/HealthPickup.h"
#include "game/combat/WeaponBase.h"
#include "game/enemies/EnemyGrenade.h"
#include "game/enemies/EnemyKnife.h"
#include "game/player/Player.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetSelection.h"
#include "game/player/WeaponSelection.h"

namespace app {

using engine::Vec3;
using engine::Vector3;

namespace {

float Flat(const Vector3& a, const Vector3& b) { return Vec3::HorizontalDistance(a, b); }

Vector3 Toward(const Vector3& from, const Vector3& to) { return Vec3::Normalized(Vec3::Horizontal(to - from)); }

// The nearest live object of a kind within `range`, with its distance.
template <class T, class Keep>
T* Nearest(engine::World& world, const Vector3& me, float range, Keep keep, float* distance = nullptr) {
    T* best = nullptr;
    float bestDistance = range;
    for (T* c : world.FindObjectsOfType<T>()) {
        if (!keep(*c)) continue;
        float d = Flat(me, c->transform().position());
        if (d <= bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    if (distance) *distance = bestDistance;
    return best;
}

}  // namespace

void Bot::Stick(InputFrame& frame, const Vector3& worldDirection, float push) const {
    auto* player = player_.Get() ? player_->GetComponent<Script::Player>() : nullptr;
    const engine::Transform* camera = player ? player->cameraTransform.Get() : nullptr;
    if (!camera) return;
    const engine::Vector2 stick = Script::Player::StickToward(*camera, worldDirection, push);
    if (stick == engine::Vector2(0.0f)) return;
    frame.axes[InputDriver::kStickX] = stick.x;
    frame.axes[InputDriver::kStickY] = stick.y;
}

void Bot::Tap(InputFrame& frame, const std::string& button, float cooldown) {
    const double now = world_.time().time;
    if (tapped_.count(button)) return;  // a finger must lift before the next tap
    auto it = lastTap_.find(button);
    if (it != lastTap_.end() && now - it->second < cooldown) return;
    lastTap_[button] = now;
    frame.buttons.insert(button);
}

// Whether the way is clear of solid scenery (walls, crates, props) for `distance`, at
// knee and chest height.
bool Bot::Open(const Vector3& direction, float distance) const {
    auto* physics = world_.FindSystem<engine::PhysicsWorld>();
    if (!physics || !player_) return true;
    engine::LayerMask mask = engine::LayerMask::Everything();
    for (const char* name : {"Player", "Enemy", "Sensor", "Ground", "Projectile"})
        if (int layer = engine::Layers::NameToLayer(name); layer >= 0) mask.value &= ~(1u << layer);
    const Vector3 feet = player_->transform().position();
    for (float height : {0.4f, 1.2f})
        if (physics->Raycast(feet + Vector3(0, height, 0), direction, distance, mask, engine::QueryTriggers::Ignore))
            return false;
    return true;
}

void Bot::Walk(InputFrame& frame, Vector3 direction) {
    direction = Vec3::Normalized(Vec3::Horizontal(direction));
    if (Vec3::Equal(direction, Vec3::Zero)) return;
    if (!Unstick(direction) && !Open(direction, 2.5f)) {
        // The nearest turn either way that opens up.
        for (float turn : {30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 120.0f, -120.0f}) {
            Vector3 d = engine::Rotation::Euler({0, turn, 0}) * direction;
            if (Open(d, 2.5f)) {
                direction = d;
                break;
            }
        }
    }
    Stick(frame, direction);
}

// Notices when the character has been trying to walk without getting anywhere and turns the
// heading aside for a moment.
bool Bot::Unstick(Vector3& direction) {
    const double now = world_.time().time;
    const Vector3 me = player_->transform().position();
    if (sidestep_ > 0) {
        --sidestep_;
        direction = sidestepDirection_;
        return true;
    }
    if (now - lastCheck_ >= 0.5) {
        if (Flat(me, lastPlace_) > 0.5f) lastProgress_ = now;
        lastPlace_ = me;
        lastCheck_ = now;
    }
    if (now - lastProgress_ < 1.0) return false;
    lastProgress_ = now;
    sidestepDirection_ = Vec3::Normalized(Vector3(-direction.z, 0, direction.x) - direction * 0.3f);
    sidestep_ = 30;
    direction = sidestepDirection_;
    return true;
}

InputFrame Bot::Decide() {
    InputFrame frame;
    intent_.clear();
    auto* player = world_.FindFirstObjectOfType<Script::Player>();
    if (!player || !player->health || player->health->IsDead()) {
        tapped_.clear();
        return frame;
    }
    if (player_.Get() != &player->gameObject()) {
        player_ = engine::Ref<engine::GameObject>(&player->gameObject());
        lastPlace_ = player->transform().position();
        lastProgress_ = lastCheck_ = world_.time().time;
    }
    const Vector3 me = player->transform().position();
    const auto* data = player->playerDataAsset.get();
    const float life = player->health->life;
    const float fullLife = std::max(player->health->maxLife, 1.0f);
    const int bullets = data ? data->currentBullets : 0;
    const int grenades = data ? data->currentGranades : 0;
    auto* selection = player->GetComponent<DefaultNamespace::WeaponSelection>();
    auto* inHand = selection ? selection->currentWeapon.Get() : nullptr;
    const bool holdingBat = inHand && inHand->weaponType == DefaultNamespace::WeaponType::Bat;
    auto* targeting = player->GetComponent<DefaultNamespace::TargetSelection>();
    const DefaultNamespace::TargetData target = targeting ? targeting->GetCurrentTarget() : DefaultNamespace::TargetData{};
    const engine::GameObject* highlighted = target.IsLive() ? &target.transform.Get()->gameObject() : nullptr;

    auto finish = [&](const char* what) {
        intent_ = what;
        // A tap holds its button for this one frame; it is let go in the next.
        tapped_ = frame.buttons;
        tapped_.erase("Fire");
        return frame;
    };

    // The weapon: the rifle while there are bullets, the bat without. Each tap moves one along.
    const auto want = bullets > 0 ? DefaultNamespace::WeaponType::Riffle : DefaultNamespace::WeaponType::Bat;
    if (inHand && inHand->weaponType != want) Tap(frame, "WeaponRight", 0.5f);

    // An enemy grenade about to go off nearby: away from it, rolling if near its middle.
    float grenadeDistance = 0;
    auto* grenade = Nearest<DefaultNamespace::GrenadeWeapon>(
        world_, me, settings_.sight,
        [](DefaultNamespace::GrenadeWeapon& g) { return g.tagToHit() == "Player"; }, &grenadeDistance);
    if (grenade && grenadeDistance < grenade->rangeOfImpact() + settings_.grenadeDanger) {
        Vector3 away = Toward(grenade->transform().position(), me);
        if (Vec3::Equal(away, Vec3::Zero)) away = player->transform().forward();
        Walk(frame, away);
        // The roll goes where the stick pointed in the frame before, so the stick leads by a frame.
        if (dodging_++ > 0 && grenadeDistance < grenade->rangeOfImpact()) Tap(frame, "Roll", 1.8f);
        return finish("dodging a grenade");
    }
    dodging_ = 0;

    // The nearest fighter in sight, and whether it carries a knife.
    float enemyDistance = 0;
    auto* enemy = Nearest<DefaultNamespace::Health>(
        world_, me, settings_.sight,
        [](DefaultNamespace::Health& h) { return !h.IsDead() && h.gameObject().CompareTag("Enemy"); }, &enemyDistance);
    engine::GameObject* foe = enemy ? &enemy->gameObject() : nullptr;

    // Holding fire whenever a live enemy is highlighted within reach of the weapon in hand.
    const float reach = holdingBat ? 2.8f : 12.0f;
    if (highlighted && highlighted->CompareTag("Enemy") && Flat(me, highlighted->transform().position()) <= reach)
        frame.buttons.insert("Fire");

    // Low on health (or nobody to fight and not at full): fetch the nearest health in sight.
    const bool low = life < settings_.lowHealth * fullLife;
    if (low || (!foe && life < fullLife)) {
        if (auto* pickup = Nearest<HealthPickup>(world_, me, settings_.sight, [](HealthPickup&) { return true; })) {
            Walk(frame, Toward(me, pickup->transform().position()));
            return finish("fetching health");
        }
    }
    if (!foe && bullets < 30) {
        if (auto* pickup = Nearest<AmmoPickup>(world_, me, settings_.sight, [](AmmoPickup&) { return true; })) {
            Walk(frame, Toward(me, pickup->transform().position()));
            return finish("fetching ammunition");
        }
    }

    if (!foe) {
        backingOff_ = false;
        Vector3 heading = wander_;
        if (Unstick(heading) || !Open(heading, 2.5f)) wander_ = engine::Rotation::Euler({0, 100, 0}) * wander_;
        Stick(frame, wander_);
        return finish("looking for enemies");
    }

    const Vector3 at = foe->transform().position();
    const bool knife = foe->GetComponent<Enemies::EnemyKnife>() != nullptr;
    const bool grenadier = foe->GetComponent<Enemies::EnemyGrenade>() != nullptr;
    const bool aimed = highlighted == foe;

    if (holdingBat) {
        // Into swinging reach, facing it.
        if (enemyDistance > settings_.batRange) {
            Walk(frame, Toward(me, at));
            return finish("closing in with the bat");
        }
        if (!aimed) Stick(frame, Toward(me, at), 0.2f);
        return finish("swinging the bat");
    }

    if (knife) {
        if (enemyDistance < settings_.knifeTooClose) backingOff_ = true;
        if (backingOff_ && enemyDistance > settings_.knifeRoomy) backingOff_ = false;
        if (backingOff_) {
            frame.buttons.erase("Fire");
            Vector3 away = Toward(at, me);
            Walk(frame, away);
            return finish("backing off from a knife");
        }
    }

    // A grenade for a grenadier standing off at throwing distance; the throw holds the character.
    if (aimed && grenadier && grenades > 0 && enemyDistance > 5.5f && enemyDistance < 8.0f) {
        Tap(frame, "Grenade", 4.0f);
        if (frame.buttons.count("Grenade")) return finish("throwing a grenade");
    }
    const float range = knife ? settings_.knifeRoomy + 2 : grenadier ? settings_.grenadierRange : settings_.gunRange;
    if (enemyDistance > range) {
        Walk(frame, Toward(me, at));
        return finish("closing in");
    }
    // Turning to aim needs a little push; a knife fighter coming on is met standing.
    if (!aimed) Stick(frame, Toward(me, at), knife ? 0.1f : 0.2f);
    return finish(aimed ? "shooting" : "taking aim");
}

}  // namespace app
