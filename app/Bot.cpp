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
#include "engine/ui/Button.h"
#include "engine/ui/UiScreen.h"
#include "game/bonus/ChickenBL.h"
#include "game/bonus/ChickenHouse.h"
#include "game/bonus/PlayerBL.h"
#include "game/bosses/BossArea.h"
#include "game/bosses/BossBase.h"
#include "game/combat/AmmoPickup.h"
#include "game/combat/BTCPickup.h"
#include "game/combat/GrenadeWeapon.h"
#include "game/combat/Health.h"
#include "game/combat/HealthPickup.h"
#include "game/combat/WeaponBase.h"
#include "game/enemies/EnemyGrenade.h"
#include "game/enemies/EnemyKnife.h"
#include "game/player/IPlayerCharacter.h"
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

// The rules in the order they are asked; the first to name an intent decides the frame. A rule
// that needs no character (a menu's button) goes above WaitForACharacter; below it the screen's
// character part is filled in.
const Bot::Rule Bot::kRules[] = {
    &Bot::PressTheNextButton,
    // The chicken chase, when the scene has its farmer.
    &Bot::WaitWhileTheFarmerIsHeld,
    &Bot::CarryTheChickenToTheCoop,
    &Bot::CatchTheChickenInReach,
    &Bot::ChaseTheNearestChicken,
    &Bot::WaitForACharacter,
    &Bot::CallTheDog,
    &Bot::TakeTheWeaponForTheAmmunition,
    &Bot::DodgeAGrenade,
    &Bot::TurnOnTheReinforcements,
    &Bot::HoldFireOnTheTarget,
    &Bot::FetchHealth,
    &Bot::FetchAmmunition,
    &Bot::FetchACoin,
    &Bot::HeadForTheArena,
    &Bot::LookForEnemies,
    // From here on there is an enemy in sight.
    &Bot::CloseInWithTheBat,
    &Bot::SwingTheBat,
    // From here on the weapon in hand is a gun.
    &Bot::BackOffFromAKnife,
    &Bot::ThrowAGrenade,
    &Bot::CloseIn,
    &Bot::TakeAim,
    &Bot::Shoot,
};

InputFrame Bot::Decide() {
    InputFrame frame;
    intent_.clear();
    const Screen screen = Look();
    if (screen.character) Follow(screen);
    for (Rule rule : kRules) {
        if (auto intent = (this->*rule)(screen, frame)) {
            intent_ = *intent;
            break;
        }
    }
    // A tap holds its button for this one frame; it is let go in the next.
    tapped_ = frame.buttons;
    tapped_.erase(InputDriver::kFire);
    return frame;
}

Bot::Screen Bot::Look() const {
    Screen s;
    s.physics = world_.FindSystem<engine::PhysicsWorld>();
    for (const char* name : {"Player", "Enemy", "Sensor", "Ground", "Projectile", "Chicken"})
        if (int layer = engine::Layers::NameToLayer(name); layer >= 0) s.scenery.value &= ~(1u << layer);
    if (auto* farmer = world_.FindFirstObjectOfType<BonusLevel::PlayerBL>()) {
        s.farmer = farmer;
        s.farmerCamera = farmer->cameraTransform.Get();
        s.me = farmer->transform().position();
        s.facing = farmer->transform().forward();
        s.farmerHeld = farmer->stopPlayer();
        s.carrying = farmer->chickenGrabbed && farmer->chickenGrabbed->activeSelf();
        if (auto* house = world_.FindFirstObjectOfType<ChickenHouse>()) s.coop = house->transform().position();
        const double now = world_.time().time;
        s.chicken = Nearest<BonusLevel::ChickenBL>(
            world_, s.me, settings_.chickenSight,
            [&](BonusLevel::ChickenBL& c) {
                if (c.isDelivered() || c.isGrabbed()) return false;
                auto it = leftAlone_.find((uint64_t(c.handle().index) << 32) | c.handle().generation);
                return it == leftAlone_.end() || it->second <= now;
            },
            &s.chickenDistance);
        return s;
    }
    if (auto* call = world_.Find(InputDriver::kCallDog))
        if (auto* button = call->GetComponent<engine::Button>()) {
            // Lit and uncovered: a panel over the HUD (the victory panel) hides it from a finger.
            s.dogCallLit = button->interactable() && world_.GetSystem<engine::UiScreen>().PointFor(*button).has_value();
        }
    auto* character = DefaultNamespace::IPlayerCharacter::In(world_);
    const DefaultNamespace::Health* health = character ? character->CharacterHealth() : nullptr;
    if (!health || health->IsDead()) return s;
    s.character = character;
    engine::GameObject& body = character->CharacterObject();
    s.me = body.transform().position();
    s.facing = body.transform().forward();
    s.life = health->life;
    s.fullLife = std::max(health->maxLife, 1.0f);
    if (const auto* data = character->CharacterData().get()) {
        s.bullets = data->currentBullets;
        s.grenades = data->currentGranades;
    }
    auto* selection = body.GetComponent<DefaultNamespace::WeaponSelection>();
    s.inHand = selection ? selection->currentWeapon.Get() : nullptr;
    s.holdingBat = s.inHand && s.inHand->weaponType == DefaultNamespace::WeaponType::Bat;
    auto* targeting = body.GetComponent<DefaultNamespace::TargetSelection>();
    const DefaultNamespace::TargetData target = targeting ? targeting->GetCurrentTarget() : DefaultNamespace::TargetData{};
    s.highlighted = target.IsLive() ? &target.transform.Get()->gameObject() : nullptr;

    s.grenade = Nearest<DefaultNamespace::GrenadeWeapon>(
        world_, s.me, settings_.sight, [](DefaultNamespace::GrenadeWeapon& g) { return g.tagToHit() == "Player"; },
        &s.grenadeDistance);
    auto* enemy = Nearest<DefaultNamespace::Health>(
        world_, s.me, settings_.sight,
        [](DefaultNamespace::Health& h) { return !h.IsDead() && h.gameObject().CompareTag("Enemy"); }, &s.foeDistance);
    if (enemy) {
        s.foe = &enemy->gameObject();
        s.foeHasKnife = s.foe->GetComponent<Enemies::EnemyKnife>() != nullptr;
        s.foeIsGrenadier = s.foe->GetComponent<Enemies::EnemyGrenade>() != nullptr;
        s.aimed = s.highlighted == s.foe;
        auto* boss = s.foe->GetComponent<DefaultNamespace::BossBase>();
        s.foeIsHealingBoss = boss && boss->isHealing;
        if (s.foeIsHealingBoss) {
            auto* other = Nearest<DefaultNamespace::Health>(
                world_, s.me, settings_.sight,
                [&](DefaultNamespace::Health& h) {
                    return !h.IsDead() && h.gameObject().CompareTag("Enemy") && &h.gameObject() != s.foe;
                },
                &s.reinforcementDistance);
            if (other) s.reinforcement = &other->gameObject();
        }
    }
    s.healthPickup = Nearest<HealthPickup>(world_, s.me, settings_.sight, [](HealthPickup&) { return true; });
    s.ammoPickup = Nearest<AmmoPickup>(world_, s.me, settings_.sight, [](AmmoPickup&) { return true; });
    s.coin = Nearest<BTCPickup>(world_, s.me, settings_.sight, [](BTCPickup&) { return true; });

    for (auto* area : world_.FindObjectsOfType<DefaultNamespace::BossArea>())
        if (!area->started() && area->siteTrigger && area->siteTrigger->enabled() &&
            area->siteTrigger->gameObject().activeInHierarchy()) {
            s.arenaEntrance = &area->siteTrigger->transform();
            break;
        }

    return s;
}

// A new character (the first, or one come back after a scene load) starts the walking measure afresh.
void Bot::Follow(const Screen& s) {
    if (player_.Get() == &s.character->CharacterObject()) return;
    player_ = engine::Ref<engine::GameObject>(&s.character->CharacterObject());
    lastPlace_ = s.me;
    lastProgress_ = lastCheck_ = world_.time().time;
}

// ---------------------------------------------------------------- the rules

// A catch (or the start or the end of the chase) holds the farmer: nothing to do but wait.
std::optional<std::string_view> Bot::WaitWhileTheFarmerIsHeld(const Screen& s, InputFrame&) {
    if (!s.farmer || !s.farmerHeld) return std::nullopt;
    return "held";
}

// A chicken in his arms: into the coop's door, round the coop's side walls when beside it.
std::optional<std::string_view> Bot::CarryTheChickenToTheCoop(const Screen& s, InputFrame& frame) {
    if (!s.farmer || !s.carrying) return std::nullopt;
    Vector3 target = s.coop;
    // Beside or behind the coop the door is round the corner: first out in front of it.
    if (s.me.x < s.coop.x + 1.5f && std::abs(s.me.z - s.coop.z) > 2.0f) target = s.coop + Vector3(4, 0, 0);
    Walk(s, frame, Toward(s.me, target));
    return "carrying a chicken to the coop";
}

std::optional<std::string_view> Bot::CatchTheChickenInReach(const Screen& s, InputFrame& frame) {
    if (!s.farmer || !s.chicken || s.chickenDistance > settings_.catchReach) return std::nullopt;
    Tap(frame, InputDriver::kCatch, 0.2f);
    return "catching a chicken";
}

// After the nearest loose chicken; one that keeps getting away is left alone for a while.
std::optional<std::string_view> Bot::ChaseTheNearestChicken(const Screen& s, InputFrame& frame) {
    if (!s.farmer) return std::nullopt;
    if (!s.chicken) return "no chicken in sight";
    const double now = world_.time().time;
    if (chased_.Get() != &s.chicken->gameObject()) {
        chased_ = engine::Ref<engine::GameObject>(&s.chicken->gameObject());
        chasedSince_ = now;
    } else if (now - chasedSince_ > settings_.chaseGiveUp) {
        leftAlone_[(uint64_t(s.chicken->handle().index) << 32) | s.chicken->handle().generation] = now + settings_.chaseForget;
        chased_ = nullptr;
    }
    Walk(s, frame, Toward(s.me, s.chicken->transform().position()));
    return "chasing a chicken";
}

// The dog waits to be called whenever its button lights up.
std::optional<std::string_view> Bot::CallTheDog(const Screen& s, InputFrame& frame) {
    if (s.dogCallLit) Tap(frame, InputDriver::kCallDog, settings_.dogCallEvery);
    return std::nullopt;
}

// The next button it was given, once a finger could reach it; the tap lets go next frame.
std::optional<std::string_view> Bot::PressTheNextButton(const Screen&, InputFrame& frame) {
    if (pressesDone()) return std::nullopt;
    const std::string& name = presses_[pressed_];
    // A tap takes effect when it is let go, in the next frame: the next press waits to see it.
    for (size_t i = 0; i < pressed_; ++i)
        if (tapped_.count(presses_[i])) return std::nullopt;
    engine::Button* button = nullptr;
    for (engine::Button* b : world_.FindObjectsOfType<engine::Button>())
        if (b->gameObject().name() == name) {
            button = b;
            break;
        }
    if (!button || !world_.GetSystem<engine::UiScreen>().PointFor(*button)) return std::nullopt;
    frame.buttons.insert(name);
    ++pressed_;
    pressIntent_ = "pressing " + name;
    return pressIntent_;
}

// Without a live character there is nothing to press.
std::optional<std::string_view> Bot::WaitForACharacter(const Screen& s, InputFrame&) {
    if (s.character) return std::nullopt;
    return "waiting for a character";
}

// The rifle while there are bullets, the bat without. Each tap moves one weapon along.
std::optional<std::string_view> Bot::TakeTheWeaponForTheAmmunition(const Screen& s, InputFrame& frame) {
    const auto want = s.bullets > 0 ? DefaultNamespace::WeaponType::Riffle : DefaultNamespace::WeaponType::Bat;
    if (s.inHand && s.inHand->weaponType != want) Tap(frame, InputDriver::kWeaponRight, settings_.weaponTapEvery);
    return std::nullopt;
}

// An enemy grenade about to go off nearby: away from it, rolling if near its middle.
std::optional<std::string_view> Bot::DodgeAGrenade(const Screen& s, InputFrame& frame) {
    if (!s.grenade || s.grenadeDistance >= s.grenade->rangeOfImpact() + settings_.grenadeDanger) {
        dodging_ = 0;
        return std::nullopt;
    }
    Vector3 away = Toward(s.grenade->transform().position(), s.me);
    if (Vec3::Equal(away, Vec3::Zero)) away = s.facing;
    Walk(s, frame, away);
    // The roll goes where the stick pointed in the frame before, so the stick leads by a frame.
    if (dodging_++ > 0 && s.grenadeDistance < s.grenade->rangeOfImpact())
        Tap(frame, InputDriver::kRoll, settings_.rollTapEvery);
    return "dodging a grenade";
}

// Fire is held whenever a live enemy is highlighted within reach of the weapon in hand, whatever
// else the character does.
// A healing boss takes no damage while its reinforcements keep the heal going: they are the ones to
// shoot, even when the boss stands nearer.
std::optional<std::string_view> Bot::TurnOnTheReinforcements(const Screen& s, InputFrame& frame) {
    if (!s.foeIsHealingBoss || !s.reinforcement) return std::nullopt;
    const Vector3 at = s.reinforcement->transform().position();
    const float reach = s.holdingBat ? settings_.batReach : settings_.gunReach;
    if (s.highlighted == s.reinforcement && s.reinforcementDistance <= reach) {
        frame.buttons.insert(InputDriver::kFire);
        return "shooting a reinforcement";
    }
    const float range = s.holdingBat ? settings_.batRange : settings_.gunRange;
    if (s.reinforcementDistance > range) {
        Walk(s, frame, Toward(s.me, at));
        return "closing in on a reinforcement";
    }
    Stick(s, frame, Toward(s.me, at), settings_.aimPush);
    return "turning to a reinforcement";
}

std::optional<std::string_view> Bot::HoldFireOnTheTarget(const Screen& s, InputFrame& frame) {
    const float reach = s.holdingBat ? settings_.batReach : settings_.gunReach;
    if (s.highlighted && s.highlighted->CompareTag("Enemy") && Flat(s.me, s.highlighted->transform().position()) <= reach)
        frame.buttons.insert(InputDriver::kFire);
    return std::nullopt;
}

// Low on health (or nobody to fight and not at full): the nearest health in sight.
std::optional<std::string_view> Bot::FetchHealth(const Screen& s, InputFrame& frame) {
    const bool low = s.life < settings_.lowHealth * s.fullLife;
    if (!s.healthPickup || !(low || (!s.foe && s.life < s.fullLife))) return std::nullopt;
    if (!InReach(s, s.healthPickup->transform().position())) return std::nullopt;
    Walk(s, frame, Toward(s.me, s.healthPickup->transform().position()));
    return "fetching health";
}

// Nobody to fight and short of bullets: the nearest ammunition in sight.
std::optional<std::string_view> Bot::FetchAmmunition(const Screen& s, InputFrame& frame) {
    if (s.foe || s.bullets >= settings_.fewBullets || !s.ammoPickup) return std::nullopt;
    if (!InReach(s, s.ammoPickup->transform().position())) return std::nullopt;
    Walk(s, frame, Toward(s.me, s.ammoPickup->transform().position()));
    return "fetching ammunition";
}

// Nobody to fight and a coin in reach: a player picks it up before going on.
std::optional<std::string_view> Bot::FetchACoin(const Screen& s, InputFrame& frame) {
    if (s.foe || !s.coin) return std::nullopt;
    if (!InReach(s, s.coin->transform().position())) return std::nullopt;
    Walk(s, frame, Toward(s.me, s.coin->transform().position()));
    return "fetching a coin";
}

// Nobody in sight and a boss's arena still ahead: on toward its entrance, as a player follows the
// level forward.
std::optional<std::string_view> Bot::HeadForTheArena(const Screen& s, InputFrame& frame) {
    if (s.foe || !s.arenaEntrance) return std::nullopt;
    backingOff_ = false;
    Walk(s, frame, Toward(s.me, s.arenaEntrance->position()));
    return "heading for the arena";
}

// Nobody in sight: on along the heading, turned where the way is blocked.
std::optional<std::string_view> Bot::LookForEnemies(const Screen& s, InputFrame& frame) {
    if (s.foe) return std::nullopt;
    backingOff_ = false;
    Vector3 heading = wander_;
    if (Unstick(s, heading) || !Open(s, heading, settings_.lookAhead))
        wander_ = engine::Rotation::Euler({0, settings_.wanderTurn, 0}) * wander_;
    Stick(s, frame, wander_);
    return "looking for enemies";
}

// With the bat: into swinging reach...
std::optional<std::string_view> Bot::CloseInWithTheBat(const Screen& s, InputFrame& frame) {
    if (!s.foe || !s.holdingBat || s.foeDistance <= settings_.batRange) return std::nullopt;
    Walk(s, frame, Toward(s.me, s.foe->transform().position()));
    return "closing in with the bat";
}

// ...then facing it.
std::optional<std::string_view> Bot::SwingTheBat(const Screen& s, InputFrame& frame) {
    if (!s.foe || !s.holdingBat) return std::nullopt;
    if (!s.aimed) Stick(s, frame, Toward(s.me, s.foe->transform().position()), settings_.aimPush);
    return "swinging the bat";
}

// A knife fighter too near: away from it, not shooting, until there is room.
std::optional<std::string_view> Bot::BackOffFromAKnife(const Screen& s, InputFrame& frame) {
    if (!s.foe || !s.foeHasKnife) return std::nullopt;
    if (s.foeDistance < settings_.knifeTooClose) backingOff_ = true;
    if (backingOff_ && s.foeDistance > settings_.knifeRoomy) backingOff_ = false;
    if (!backingOff_) return std::nullopt;
    frame.buttons.erase(InputDriver::kFire);
    Walk(s, frame, Toward(s.foe->transform().position(), s.me));
    return "backing off from a knife";
}

// A grenade for a grenadier standing off at throwing distance; the throw holds the character.
std::optional<std::string_view> Bot::ThrowAGrenade(const Screen& s, InputFrame& frame) {
    if (!s.aimed || !s.foeIsGrenadier || s.grenades <= 0 || s.foeDistance <= settings_.throwNearest ||
        s.foeDistance >= settings_.throwFarthest)
        return std::nullopt;
    Tap(frame, InputDriver::kGrenade, settings_.grenadeTapEvery);
    if (!frame.buttons.count(InputDriver::kGrenade)) return std::nullopt;
    return "throwing a grenade";
}

// Into shooting range, which depends on whom.
std::optional<std::string_view> Bot::CloseIn(const Screen& s, InputFrame& frame) {
    if (!s.foe) return std::nullopt;
    const float range = s.foeHasKnife      ? settings_.knifeRoomy + settings_.knifeApproach
                        : s.foeIsGrenadier ? settings_.grenadierRange
                                           : settings_.gunRange;
    if (s.foeDistance <= range) return std::nullopt;
    Walk(s, frame, Toward(s.me, s.foe->transform().position()));
    return "closing in";
}

// Turning to aim needs a little push; a knife fighter coming on is met standing.
std::optional<std::string_view> Bot::TakeAim(const Screen& s, InputFrame& frame) {
    if (!s.foe || s.aimed) return std::nullopt;
    Stick(s, frame, Toward(s.me, s.foe->transform().position()),
          s.foeHasKnife ? settings_.knifeAimPush : settings_.aimPush);
    return "taking aim";
}

// Aimed and in range: the fire button is already held.
std::optional<std::string_view> Bot::Shoot(const Screen& s, InputFrame&) {
    if (!s.foe) return std::nullopt;
    return "shooting";
}

// ---------------------------------------------------------------- the thumbs

void Bot::Stick(const Screen& s, InputFrame& frame, const Vector3& worldDirection, float push) const {
    engine::Vector2 stick(0.0f);
    if (s.character) stick = s.character->StickAlong(worldDirection, push);
    else if (s.farmer && s.farmerCamera) stick = Script::Player::StickToward(*s.farmerCamera, worldDirection, push);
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
bool Bot::Open(const Screen& s, const Vector3& direction, float distance) const {
    if (!s.physics) return true;
    for (float height : {settings_.kneeHeight, settings_.chestHeight})
        if (s.physics->Raycast(s.me + Vector3(0, height, 0), direction, distance, s.scenery, engine::QueryTriggers::Ignore))
            return false;
    return true;
}

// Whether a pickup can be walked to in a straight line: nothing solid between (a wall, a closed
// gate), so the bot does not press against the gate of an arena for the health left outside.
bool Bot::InReach(const Screen& s, const Vector3& place) const {
    return Open(s, Toward(s.me, place), Flat(s.me, place));
}

void Bot::Walk(const Screen& s, InputFrame& frame, Vector3 direction) {
    direction = Vec3::Normalized(Vec3::Horizontal(direction));
    if (Vec3::Equal(direction, Vec3::Zero)) return;
    if (!Unstick(s, direction) && !Open(s, direction, settings_.lookAhead)) {
        // The nearest turn either way that opens up.
        bool turned = false;
        for (float turn = settings_.turnStep; !turned && settings_.turnStep > 0 && turn <= settings_.widestTurn;
             turn += settings_.turnStep) {
            for (float side : {turn, -turn}) {
                Vector3 d = engine::Rotation::Euler({0, side, 0}) * direction;
                if (Open(s, d, settings_.lookAhead)) {
                    direction = d;
                    turned = true;
                    break;
                }
            }
        }
    }
    Stick(s, frame, direction);
}

// Notices when the character has been trying to walk without getting anywhere and turns the
// heading aside for a moment. Only time spent walking counts: a walk that follows a stand (shooting,
// a throw) starts the measure afresh.
bool Bot::Unstick(const Screen& s, Vector3& direction) {
    const double now = world_.time().time;
    const uint64_t frame = world_.time().frameCount;
    if (frame != lastWalkFrame_ + 1) {
        lastPlace_ = s.me;
        lastProgress_ = lastCheck_ = now;
    }
    lastWalkFrame_ = frame;
    if (sidestep_ > 0) {
        --sidestep_;
        direction = sidestepDirection_;
        return true;
    }
    if (now - lastCheck_ >= settings_.progressEvery) {
        if (Flat(s.me, lastPlace_) > settings_.progressDistance) lastProgress_ = now;
        lastPlace_ = s.me;
        lastCheck_ = now;
    }
    if (now - lastProgress_ < settings_.stuckAfter) return false;
    lastProgress_ = now;
    sidestepDirection_ = Vec3::Normalized(Vector3(-direction.z, 0, direction.x) - direction * settings_.sidestepLean);
    sidestep_ = settings_.sidestepFrames;
    direction = sidestepDirection_;
    return true;
}

}  // namespace app
