/*
 * Turns input into the story character's motion and handles its damage, victory and death. Update
 * reads the stick into inputAxis_ and FixedUpdate makes velocity and facing from it, unless death,
 * stopPlayer_, a roll or a weapon hold stops them. During a roll RollRoutine drives the body
 * instead. Awake refills the player data, Start copies it into the health, and RecordHealth then
 * writes reported changes back. State is shared with PlayerCombat both ways: it reads isRolling
 * and stopPlayer, and this class reads its isThrowingGrenade and its weapon.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"
#include "game/combat/Mine.h"
#include "game/core/ServiceLocator.h"
#include "game/flow/GameOverManager.h"
#include "game/player/CameraShake.h"
#include "game/player/CameraShakeData.h"
#include "game/player/PlayerCombat.h"
#include "game/player/WeaponSelection.h"

namespace Script {

PB_REGISTER_COMPONENT(Player)

using engine::Vec3;
using engine::Vector3;

namespace {
const int kIsMoving = engine::Animator::StringToHash("IsMoving");
const int kWeapon = engine::Animator::StringToHash("Weapon");
const int kSwitcher = engine::Animator::StringToHash("Switcher");
constexpr float kHitTrauma = 0.02f;
constexpr float kMineTrauma = 0.6f;
constexpr float kTintSeconds = 0.15f;

// A story mine's blast gets through a roll; a pumpkin mine is no Mine, so a roll dodges it.
bool IsMine(const engine::GameObject* causer) { return causer && causer->GetComponent<Mine>(); }
}  // namespace

// The run-time state (isRolling, canUseRoll, allowToMoveOnRotation) is left out, and so is health,
// which Awake looks up.
void Player::Describe(engine::Fields& f) {
    f.Field("audioSource", audioSource);
    f.Field("playerDataAsset", playerDataAsset);
    f.Field("playerRelayAsset", playerRelayAsset);
    f.Field("cameraTransform", cameraTransform);
    f.Field("movementVelocity", movementVelocity);
    f.Field("rotationVelocity", rotationVelocity);
    f.Field("waitFullRotation", waitFullRotation);
    f.Field("leftJoystick", leftJoystick);
    f.Field("minAngleToMove", minAngleToMove);
    f.Field("groundFriction", groundFriction);
    f.Field("jumpForwardForce", jumpForwardForce);
    f.Field("timeToGroundFriction", timeToGroundFriction);
    f.Field("timeToFinishRoll", timeToFinishRoll);
    f.Field("timeToRestoreRoll", timeToRestoreRoll);
    f.Method("Roll", &Player::Roll);
    f.Method("StopPlayer", &Player::StopPlayer);
    f.Method("PlayerWin", &Player::PlayerWin);
}

void Player::Awake() {
    playerCanTakeMoreDamage_ = true;
    rigidBody = GetComponent<engine::Rigidbody>();
    animator = GetComponentInChildren<engine::Animator>();
    health = GetComponentInChildren<DefaultNamespace::Health>();
    // The character cannot exist without its health.
    if (!health) health = gameObject().AddComponent<DefaultNamespace::Health>();
    skinnedMeshRenderer = GetComponentInChildren<engine::SkinnedMeshRenderer>();

    if (playerRelayAsset)
        health->OnHealthChange.Add(playerRelayAsset.get(), &DefaultNamespace::PlayerRelayAsset::Invoke_PlayerHealthChange);
    health->OnDeath.Add(this, &Player::OnPlayerDeath);
    canUseRoll = true;
    // The refill must come before Start, which copies currentHealth from this asset into the
    // health.
    if (playerDataAsset) playerDataAsset->Initialize();

    weaponSelection = GetComponent<DefaultNamespace::WeaponSelection>();
    combat = GetComponent<DefaultNamespace::PlayerCombat>();
    if (auto* s = weaponSelection.Get()) s->OnWeaponChange.Add(this, &Player::WeaponSelection_OnWeaponChange);
    ServiceLocator::AddService<DefaultNamespace::IPlayerCharacter>(this, false);
}

void Player::Start() {
    if (!health) return;
    if (playerDataAsset) {
        health->maxLife = static_cast<float>(playerDataAsset->maxHealth);
        health->life = playerDataAsset->currentHealth;
    }
    // Subscribed only after the copy above, so a change raised before Start cannot overwrite the
    // stored health.
    health->OnHealthChange.Add(this, &Player::RecordHealth);
}

void Player::OnDestroy() {
    // Only the registered character takes the key away (a second one never held it).
    if (ServiceLocator::GetService<DefaultNamespace::IPlayerCharacter>() == this)
        ServiceLocator::RemoveService<DefaultNamespace::IPlayerCharacter>(this, false);
    // The relay asset outlives the scene: take the character's handlers off its health.
    if (auto* h = health.Get()) {
        if (playerRelayAsset)
            h->OnHealthChange.Remove(playerRelayAsset.get(), &DefaultNamespace::PlayerRelayAsset::Invoke_PlayerHealthChange);
        h->OnHealthChange.Remove(this, &Player::RecordHealth);
        h->OnDeath.Remove(this, &Player::OnPlayerDeath);
    }
    if (auto* s = weaponSelection.Get()) s->OnWeaponChange.Remove(this, &Player::WeaponSelection_OnWeaponChange);
}

// A missing health counts as dead, so movement and rolling stop instead of reading a null
// reference.
bool Player::IsDead() const { return !health || health->IsDead(); }

// Goes straight to the health and not through TakeDamage, so neither immunity, a roll nor a won
// level prevents this death.
std::string Player::OnFellOutOfWorld() {
    if (auto* body = rigidBody.Get()) {
        body->SetVelocity(Vec3::Zero);
        // Kinematic, so gravity no longer pulls the body further down.
        body->SetIsKinematic(true);
    }
    auto* h = health.Get();
    if (!h || h->IsDead()) return "the player, dead already, is held there";
    // More than the life left, whatever it is: with 30 of 100 the reduction is 130.
    h->ReduceLife(h->life + h->maxLife);
    return "the player dies";
}

void Player::RecordHealth(float current, float) {
    if (playerDataAsset) playerDataAsset->currentHealth = current;
}

void Player::Update() {
    // Must run before the stopPlayer_ test: it is what clears the bat's hold, and behind that
    // return the hold would never end.
    ApplyBatHold();
    if (IsDead() || stopPlayer_ || HeldByWeapons()) return;

    const engine::Input& input = world().input();
    // Read before the isRolling return, so the stick stays current during a roll and FixedUpdate
    // has a fresh value when the roll ends.
    inputAxis_ = JoystickSelection::MoveInput(input, leftJoystick.Get());

    if (input.GetKeyDown("space")) Roll();
    if (isRolling) return;

    // With waitFullRotation off this is true every frame, and FixedUpdate sets the velocity
    // whichever way the character faces.
    allowToMoveOnRotation =
        !waitFullRotation || std::abs(glm::dot(transform().forward(), inputAxis_ * movementVelocity)) < minAngleToMove;

    if (auto* a = animator.Get()) {
        // Only ground speed counts, so a fall is not shown as walking: a velocity of (0.1, -8,
        // 0.1) has a ground speed of about 0.14, below the 0.2 limit.
        bool moving = rigidBody && glm::length(Vec3::Horizontal(rigidBody->velocity())) > 0.2f;
        a->SetBool(kIsMoving, moving);
    }
}

void Player::FixedUpdate() {
    if (HeldByWeapons()) return;
    if (isRolling || IsDead() || stopPlayer_) return;
    engine::Rigidbody* body = rigidBody.Get();
    engine::Transform* camera = cameraTransform.Get();
    if (!body || !camera) return;  // a scene fault: no motion without a body and a camera

    // The camera's pitch is applied too, so the speed shrinks as the camera looks down.
    Vector3 direction = camera->rotation() * inputAxis_;
    // The body's own vertical speed is kept; writing the direction's y instead would cancel
    // gravity at each step.
    float vertical = body->velocity().y;
    // With inputAxis_ (0, 0, 1), a rig pitched 60 degrees down and movementVelocity 5, the ground
    // speed comes to 2.5.
    finalVelocity_ = direction * movementVelocity;
    finalVelocity_.y = vertical;
    if (allowToMoveOnRotation) body->SetVelocity({finalVelocity_.x, vertical, finalVelocity_.z});

    Vector3 flat(direction.x, 0, direction.z);
    // A released stick gives no direction to look along, so the character keeps its facing; its
    // ground speed has already been set to zero above.
    if (Vec3::Equal(flat, Vec3::Zero)) return;
    engine::Quaternion look = engine::Rotation::LookRotation(flat, Vec3::Up);
    // The factor is a share of the angle still left, so the turn slows as it nears its goal: with
    // rotationVelocity 5 and a 0.02 s step, each step covers a tenth of the rest.
    body->MoveRotation(engine::Rotation::Slerp(body->rotation(), look, rotationVelocity * engine::Time::fixedDeltaTime()));
}

engine::Vector2 Player::StickToward(const engine::Transform& camera, const Vector3& direction, float push) {
    Vector3 to = Vec3::Horizontal(direction);
    const float length = glm::length(to);
    // A zero or purely vertical direction has no ground part, and dividing by its length would
    // give no usable numbers.
    if (length < 1e-4f) return engine::Vector2(0.0f);
    to /= length;
    // The screen's right and up as the ground sees them.
    const Vector3 right = Vec3::Normalized(Vec3::Horizontal(camera.rotation() * Vector3(1, 0, 0)));
    // Normalized after flattening, so the camera's pitch does not weaken the up part against the
    // right part.
    const Vector3 up = Vec3::Normalized(Vec3::Horizontal(camera.rotation() * Vector3(0, 0, 1)));
    const float h = glm::dot(to, right), v = glm::dot(to, up);
    const float n = std::max(std::abs(h), std::abs(v));
    if (n < 1e-4f) return engine::Vector2(0.0f);
    return engine::Vector2(push * h / n, push * v / n);
}

engine::Vector2 Player::StickAlong(const Vector3& direction, float push) {
    const engine::Transform* camera = cameraTransform.Get();
    return camera ? StickToward(*camera, direction, push) : engine::Vector2(0.0f);
}

// Refuses quietly while dead, stopped, throwing or still recovering from the last roll; canUseRoll
// covers both the roll and the pause after it.
void Player::Roll() {
    if (IsDead() || stopPlayer_ || !canUseRoll) return;
    if (auto* c = combat.Get(); c && c->isThrowingGrenade) return;
    StartRoutine(RollRoutine());
}

// Turns the character, gives it one push, brakes it in steps until timeToFinishRoll, then waits
// before allowing the next roll. With the default times a new roll is possible about 1.75 s after
// the start.
engine::Routine Player::RollRoutine() {
    isRolling = true;
    canUseRoll = false;

    Vector3 d = Vec3::Normalized(transform().forward());
    // A stick held past 0.1 chooses the roll's direction; otherwise the character rolls the way it
    // faces.
    if (glm::length(inputAxis_) > 0.1f)
        if (engine::Transform* camera = cameraTransform.Get()) d = Vec3::Normalized(camera->rotation() * inputAxis_);
    Vector3 flat(d.x, 0, d.z);
    if (!Vec3::Equal(flat, Vec3::Zero)) transform().SetRotation(engine::Rotation::LookRotation(flat, Vec3::Up));
    // Multiplying by the mass cancels it out of the impulse, so the speed gained is
    // jumpForwardForce times the length of flat for a body of any weight. That length is below 1
    // when the camera's pitch took part of the direction.
    if (auto* body = rigidBody.Get()) body->AddForce(flat * jumpForwardForce * body->mass(), engine::ForceMode::Impulse);
    if (auto* a = animator.Get()) a->Play("BK_Dive_Roll 0");

    float timeToFriction = 0;
    float currentTimeToFinishRoll = 0;
    // StopPlayer may clear isRolling from outside; the loop then ends at its next test.
    while (isRolling) {
        float dt = engine::Time::deltaTime();
        timeToFriction += dt;
        currentTimeToFinishRoll += dt;
        // Braking goes by elapsed time, not by frame. With the defaults it happens about five
        // times in a roll, and 0.75 to the fifth leaves roughly 24% of the speed.
        if (timeToFriction >= timeToGroundFriction) {
            if (auto* body = rigidBody.Get()) body->SetVelocity(body->velocity() * groundFriction);
            timeToFriction = 0;
        }
        if (currentTimeToFinishRoll >= timeToFinishRoll) isRolling = false;
        co_await engine::NextFrame();
    }
    // isRolling is already false here, so walking and taking damage are possible again while only
    // the next roll waits.
    co_await engine::Seconds(timeToRestoreRoll);
    canUseRoll = true;
}

// Ignored hits return before any effect, so they neither shake the camera nor tint the character.
void Player::TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) {
    // A causer destroyed meanwhile (a grenade's thrower) reads as none here.
    bool mine = IsMine(damageCauser.Get());
    DefaultNamespace::CameraShakeData shake{mine ? kMineTrauma : kHitTrauma};
    if (!playerCanTakeMoreDamage_ || immune_) return;
    if (isRolling && !mine) return;  // the roll dodges everything but mines

    if (auto* h = health.Get()) h->ReduceLife(damage, damageCauser);
    // A scene without a camera rig (or between loads) has no shake to ask for.
    if (auto* camera = DefaultNamespace::CameraShake::Live()) camera->ShakeCamera(shake);
    TintMaterials({1, 0, 0, 1});
    // Restarts the flash: a second hit 0.1 s after the first keeps the red until 0.25 s, where the
    // first hit's timer would have ended it at 0.15 s.
    CancelInvoke(&Player::RestoreColor);
    Invoke(&Player::RestoreColor, kTintSeconds);
}

void Player::TintMaterials(const engine::Color& color) {
    if (auto* r = skinnedMeshRenderer.Get()) r->SetColorOfAll(color);
}

// Sets plain white rather than a remembered colour, so a different tint set earlier is not brought
// back.
void Player::RestoreColor() { TintMaterials({1, 1, 1, 1}); }

// Sets both flags, which keeps ApplyBatHold from lifting a script's hold. Releasing with false
// also zeroes the velocity and ends a roll; RollRoutine still runs its pause and gives canUseRoll
// back.
void Player::StopPlayer(bool stop) {
    engine::Log::Info(std::string("Stop Player: ") + (stop ? "True" : "False"));
    stopWholePlayer_ = stopPlayer_ = stop;
    if (auto* body = rigidBody.Get()) body->SetVelocity(Vec3::Zero);
    isRolling = false;
    if (auto* a = animator.Get()) a->SetBool(kIsMoving, false);
}

void Player::PlayerWin() {
    if (auto* a = animator.Get()) a->Play("BK_Victory");
    // Nothing here sets this back to true after a win except Awake, so later hits are ignored.
    playerCanTakeMoreDamage_ = false;
    StopPlayer(true);
}

void Player::OnPlayerDeath() {
    if (auto* a = animator.Get()) a->Play("BK_Die");
    StopAllRoutines();  // a roll stops where it is; its flags keep their values
    if (auto* body = rigidBody.Get()) {
        body->SetVelocity(Vec3::Zero);
        // The heavy drag keeps later pushes from sliding the body away.
        body->SetDrag(500);
    }
    if (auto* source = audioSource.Get()) source->Play();
    DefaultNamespace::GameOverManager::CallGameOverIfAny();
}

// These holds are kept apart from stopPlayer_, so the end of a weapon change or a throw cannot
// lift a stop that a script has set.
bool Player::HeldByWeapons() const {
    if (blockMovementWeaponSelection_) return true;
    if (auto* c = combat.Get(); c && c->isThrowingGrenade) return true;
    return false;
}

// While the bat is in hand, stopPlayer_ follows the opposite of its allowToAttack each frame.
// PlayerCombat reads stopPlayer too, so the same hold also blocks firing and throwing.
void Player::ApplyBatHold() {
    auto* c = combat.Get();
    auto* w = c ? c->weapon.Get() : nullptr;
    // A script's hold (StopPlayer) takes the bat's place.
    if (!w || w->weaponType != DefaultNamespace::WeaponType::Bat || stopWholePlayer_) return;
    stopPlayer_ = !w->allowToAttack;
    if (!w->allowToAttack)
        if (auto* body = rigidBody.Get()) body->SetVelocity(Vec3::Zero);
}

void Player::WeaponSelection_OnWeaponChange(DefaultNamespace::WeaponBase* currentWeapon) {
    if (auto* a = animator.Get()) {
        // Set before the switch state plays, so the animator already knows the new weapon; with no
        // weapon the old number stays.
        if (currentWeapon) a->SetInteger(kWeapon, static_cast<int>(currentWeapon->weaponType));
        a->Play(kSwitcher);
    }
    blockMovementWeaponSelection_ = true;
    // FixedUpdate writes no velocity during the hold, so without this the body would go on at its
    // last speed.
    if (auto* body = rigidBody.Get()) body->SetVelocity(Vec3::Zero);
    Invoke(&Player::ReleaseWeaponSelectionBlock, kWeaponChangeHold);
}

void Player::ReleaseWeaponSelectionBlock() { blockMovementWeaponSelection_ = false; }

}  // namespace Script
