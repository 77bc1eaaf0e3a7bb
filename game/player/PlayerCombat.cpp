/*
 * Fires the weapon in hand, throws grenades and places the aim line. Firing runs through
 * FireRoutine, which calls FireWeapon every frame until StopFiring, and MayFire is asked again on
 * each call. A throw is spread over the animation: ThrowGrenade spends the grenade and hides the
 * weapon, the start event creates and launches the copy, and the finish event brings the weapon
 * back. isThrowingGrenade spans that time and is also read by Player, which holds movement and
 * rolls meanwhile.
 */
#include "game/player/PlayerCombat.h"

#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"
#include "game/combat/GrenadeWeapon.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(PlayerCombat)

using engine::Vector3;

namespace {
const int kThrowState = engine::Animator::StringToHash("BK_Lanzar");

// The grenade's throw takes its causer as a pointer or a reference; either is served.
template <class G>
void Throw(G& grenade, const Vector3& direction, float force, float damage, float range, engine::GameObject& causer) {
    const std::string tag = "Enemy";
    // The choice is made at compile time for each grenade type, and the branch not taken is
    // dropped, so a type needs only one of the two signatures.
    if constexpr (requires { grenade.ThrowGrenade(direction, force, damage, tag, range, &causer); })
        grenade.ThrowGrenade(direction, force, damage, tag, range, &causer);
    else
        grenade.ThrowGrenade(direction, force, damage, tag, range, causer);
}

// Hands the throw to the grenade on the copy; false when the copy carries none.
bool ThrowFrom(engine::GameObject& copy, const Vector3& direction, float force, float damage, float range,
               engine::GameObject& causer) {
    auto* grenade = copy.GetComponent<GrenadeWeapon>();
    if (!grenade) return false;
    Throw(*grenade, direction, force, damage, range, causer);
    return true;
}
}  // namespace

void PlayerCombat::Describe(engine::Fields& f) {
    f.Field("lineRenderer", lineRenderer);
    f.Field("drawDistance", drawDistance);
    f.Field("upDistance", upDistance);
    f.Field("weapon", weapon);
    f.Field("playerData", playerData);
    f.Field("grenadeWeapon", grenadeWeapon);
    f.Field("grenadePivot", grenadePivot);
    f.Field("throwForce", throwForce);
    f.Field("damageToHit", damageToHit);
    f.Field("radiusOfImpact", radiusOfImpact);
    f.Method("FireWeapon", &PlayerCombat::FireWeapon);
    f.Method("FireWithRoutine", &PlayerCombat::FireWithRoutine);
    f.Method("StopFiring", &PlayerCombat::StopFiring);
    f.Method("ThrowGrenade", &PlayerCombat::ThrowGrenade);
}

// Reports unset fields here once, so that the methods using them can return quietly instead of
// logging at every call.
void PlayerCombat::OnValidate() {
    const std::string where = "PlayerCombat on '" + gameObject().name() + "'";
    if (!weapon) engine::Log::Error(where + ": field 'weapon' is not set; fire requests are ignored");
    if (!playerData) engine::Log::Error(where + ": field 'playerData' is not set; grenade throws are ignored");
    if (!grenadeWeapon) engine::Log::Error(where + ": field 'grenadeWeapon' is not set; no grenade leaves the hand");
    if (!grenadePivot) engine::Log::Error(where + ": field 'grenadePivot' is not set; no grenade leaves the hand");
}

void PlayerCombat::Awake() {
    targetSelection = GetComponent<TargetSelection>();
    playerHealth = GetComponent<Health>();
    player = GetComponent<Script::Player>();
    weaponSelection = GetComponent<WeaponSelection>();
    animationEvents = GetComponentInChildren<AnimationEvents>();
    animator = GetComponentInChildren<engine::Animator>();

    if (auto* s = weaponSelection.Get()) s->OnWeaponChange.Add(this, &PlayerCombat::WeaponSelection_OnWeaponChange);
    if (auto* e = animationEvents.Get()) {
        e->OnGrenadeThrowStart.Add(this, &PlayerCombat::AnimationEvents_OnGrenadeThrowStart);
        e->OnGrenadeThrowFinish.Add(this, &PlayerCombat::AnimationEvents_OnGrenadeThrowFinish);
    }
}

void PlayerCombat::OnDestroy() {
    if (auto* s = weaponSelection.Get()) s->OnWeaponChange.Remove(this, &PlayerCombat::WeaponSelection_OnWeaponChange);
    if (auto* e = animationEvents.Get()) {
        e->OnGrenadeThrowStart.Remove(this, &PlayerCombat::AnimationEvents_OnGrenadeThrowStart);
        e->OnGrenadeThrowFinish.Remove(this, &PlayerCombat::AnimationEvents_OnGrenadeThrowFinish);
    }
}

// A missing health counts as alive here, the opposite of Player::IsDead.
bool PlayerCombat::PlayerDead() const {
    const Health* h = playerHealth.Get();
    return h && h->IsDead();
}

bool PlayerCombat::PlayerBusy() const {
    const Script::Player* p = player.Get();
    return p && (p->isRolling || p->stopPlayer());
}

// Shared by firing and the aim line, so the line is hidden whenever a shot would be refused.
bool PlayerCombat::MayFire() const { return !PlayerDead() && !PlayerBusy() && !isThrowingGrenade; }

void PlayerCombat::FireWeapon() {
    if (!MayFire()) return;
    WeaponBase* w = weapon.Get();
    if (!w) return;  // reported at load
    // A target destroyed since the last sweep reads as no data.
    TargetData target = targetSelection ? targetSelection->GetCurrentTarget() : TargetData{};
    w->FireWeapon2(target);
}

// The test here only decides whether the loop starts: a press during a roll starts nothing, while
// a roll begun later merely pauses the shots.
void PlayerCombat::FireWithRoutine() {
    if (!MayFire()) return;
    StartRoutine(FireRoutine());
}

engine::Routine PlayerCombat::FireRoutine() {
    routineIsWorking_ = true;
    // Has no end of its own and relies on StopFiring; the wait hands control back each frame,
    // without which the loop would never return.
    while (true) {
        FireWeapon();
        co_await engine::NextFrame();
    }
}

void PlayerCombat::StopFiring() {
    StopAllRoutines();
    // Cleared here because the stopped routine never gets to run a last line of its own.
    routineIsWorking_ = false;
}

// All refusals come before the count changes, so a refused throw costs nothing. With one grenade
// left the count goes to 0 and the next call returns at the first test.
void PlayerCombat::ThrowGrenade() {
    if (!playerData || playerData->currentGranades <= 0 || isThrowingGrenade) return;
    if (PlayerDead() || PlayerBusy()) return;
    if (auto* a = animator.Get()) a->Play(kThrowState);
    playerData->currentGranades -= 1;
    isThrowingGrenade = true;
    // Player stops writing velocity during the throw, so the body would otherwise keep the speed
    // it had.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity({0, 0, 0});
    if (auto* w = weapon.Get()) w->gameObject().SetActive(false);  // the hand is empty while throwing
}

void PlayerCombat::AnimationEvents_OnGrenadeThrowStart() {
    engine::Transform* pivot = grenadePivot.Get();
    if (!pivot || !grenadeWeapon) return;  // reported at load
    // The copy starts unrotated at the pivot; its flight direction comes from the character's
    // forward, not from the hand.
    engine::GameObject* copy = engine::Instantiate(world(), grenadeWeapon, pivot->position(), engine::Quaternion(1, 0, 0, 0));
    if (!copy) return;
    if (!ThrowFrom(*copy, transform().forward(), throwForce, damageToHit, radiusOfImpact, gameObject()))
        engine::Log::Error("PlayerCombat on '" + gameObject().name() + "': field 'grenadeWeapon' makes no GrenadeWeapon");
}

// Ends what ThrowGrenade began; until this event arrives, firing, further throws and movement stay
// blocked.
void PlayerCombat::AnimationEvents_OnGrenadeThrowFinish() {
    isThrowingGrenade = false;
    if (auto* w = weapon.Get()) w->gameObject().SetActive(true);
}

void PlayerCombat::WeaponSelection_OnWeaponChange(WeaponBase* currentWeapon) {
    // The old weapon goes off before the new one comes on, so choosing the same weapon again
    // leaves it active. A null weapon empties the hand, and FireWeapon then does nothing.
    if (auto* old = weapon.Get()) old->gameObject().SetActive(false);
    weapon = currentWeapon;
    if (currentWeapon) currentWeapon->gameObject().SetActive(true);
}

void PlayerCombat::Update() { UpdateAimLine(); }

void PlayerCombat::UpdateAimLine() {
    engine::LineRenderer* line = lineRenderer.Get();
    WeaponBase* w = weapon.Get();
    if (!line) return;
    const bool bat = w && w->weaponType == WeaponType::Bat;
    // Set before the returns below, so the line also disappears when there is no weapon.
    line->SetEnabled(w && MayFire() && !bat);
    if (!w) return;
    engine::Transform* attack = w->attackPoint.Get();
    if (!attack) return;  // a weapon without an attack point draws nothing new

    const Vector3 start = attack->position();
    // Both ends share this height and the target's own is ignored, which keeps the line level: an
    // attack point at 1.2 with upDistance 0.3 puts both at 1.5.
    const float height = start.y + upDistance;
    Vector3 end = start + engine::Vec3::Normalized(transform().forward()) * drawDistance;
    if (targetSelection) {
        TargetData target = targetSelection->GetCurrentTarget();
        // A live target replaces the default end, so the line may be shorter or longer than
        // drawDistance.
        if (target.IsLive()) end = target.transform->position();
    }
    // Only grows the line, since the two positions below need two points to exist.
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, start + engine::Vec3::Up * upDistance);
    line->SetPosition(1, Vector3(end.x, height, end.z));
}

void PlayerCombat::HashState(engine::StateHasher& h) const {
    h.Add(isThrowingGrenade);
    h.Add(routineIsWorking_);
}

}  // namespace DefaultNamespace

