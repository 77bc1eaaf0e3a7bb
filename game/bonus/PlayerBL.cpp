/*
 * Moves the farmer and lets him catch, carry and hand over one chicken. Update reads the input and
 * FixedUpdate turns it into velocity and rotation relative to the camera. InnerCatch starts
 * CatchRoutine, which holds him still and looks for the nearest chicken, Catch_Animation then
 * shows the outcome, and GetChicken gives the chicken away at the coop. stopPlayer_ halts motion
 * for a catch as well as for the level's end, while heldByLevel_ marks the latter alone.
 */
#include "game/bonus/PlayerBL.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/routines/Wait.h"
#include "game/bonus/ChickenBL.h"

namespace BonusLevel {

PB_REGISTER_COMPONENT(PlayerBL)

using engine::Vec3;
using engine::Vector3;

namespace {
const int kIsMoving = engine::Animator::StringToHash("IsMoving");
}

void PlayerBL::Describe(engine::Fields& f) {
    f.Field("layerMask", layerMask);
    f.Field("leftJoystick", leftJoystick);
    f.Field("cameraTransform", cameraTransform);
    f.Field("movementVelocity", movementVelocity);
    f.Field("rotationVelocity", rotationVelocity);
    f.Field("waitFullRotation", waitFullRotation);
    f.Field("grabRadius", grabRadius);
    f.Field("chickenGrabbed", chickenGrabbed);
    f.Field("confetti", confetti);
    f.Field("minAngleToMove", minAngleToMove);
    f.Method("InnerCatch", &PlayerBL::InnerCatch);
    f.Method("Catch_Animation", &PlayerBL::Catch_Animation);
    f.Method("StopPlayer", &PlayerBL::StopPlayer);
    f.Method("PlayerWon", &PlayerBL::PlayerWon);
}

void PlayerBL::Awake() {
    rigidBody = GetComponent<engine::Rigidbody>();
    animator = GetComponent<engine::Animator>();
}

void PlayerBL::OnDestroy() { cancellationSource.Destroy(); }

void PlayerBL::Update() {
    if (stopPlayer_) return;
    const engine::Input& input = world().input();
    inputAxis_ = JoystickSelection::MoveInput(input, leftJoystick.Get());

    allowToMoveOnRotation =
        !waitFullRotation || std::abs(glm::dot(transform().forward(), inputAxis_ * movementVelocity)) < minAngleToMove;

    if (auto* a = animator.Get()) {
        // The speed is taken from the body, not from the input, so a farmer pushing against a wall
        // does not walk on the spot. Falling does not count, as the vertical part is removed.
        bool moving = rigidBody && glm::length(Vec3::Horizontal(rigidBody->velocity())) > 0.2f;
        a->SetBool(kIsMoving, moving);
    }
}

void PlayerBL::FixedUpdate() {
    if (stopPlayer_) return;
    engine::Rigidbody* body = rigidBody.Get();
    engine::Transform* camera = cameraTransform.Get();
    if (!body || !camera) return;  // a scene fault: no motion without a body and a camera

    Vector3 direction = camera->rotation() * inputAxis_;
    // The body's own vertical speed is put back after the input is applied, so steering does not
    // disturb a fall.
    const float vertical = body->velocity().y;
    finalVelocity_ = direction * movementVelocity;
    finalVelocity_.y = vertical;
    if (allowToMoveOnRotation) body->SetVelocity(finalVelocity_);

    Vector3 flat(direction.x, 0, direction.z);
    // Without a horizontal direction there is nothing to face, so he keeps his last rotation.
    if (Vec3::Equal(flat, Vec3::Zero)) return;
    engine::Quaternion look = engine::Rotation::LookRotation(flat, Vec3::Up);
    body->MoveRotation(engine::Rotation::Slerp(body->rotation(), look, rotationVelocity * engine::Time::fixedDeltaTime()));
}

// Shared by the catch and the level. The velocity is cleared on release too, so he starts again
// from rest.
void PlayerBL::Hold(bool stop) {
    stopPlayer_ = stop;
    if (auto* body = rigidBody.Get()) body->SetVelocity(Vector3(0, 0, 0));
    if (auto* a = animator.Get()) a->SetBool(kIsMoving, false);
}

void PlayerBL::StopPlayer(bool stop) {
    heldByLevel_ = stop;
    // A catch may still be waiting to call Hold(false); without this cancel it would free him
    // after the level had stopped him.
    if (stop) cancellationSource.Destroy();
    Hold(stop);
}

void PlayerBL::PlayerWon() {
    if (auto* c = confetti.Get()) c->SetActive(true);
    if (auto* a = animator.Get()) a->Play("Win");
}

void PlayerBL::InnerCatch() {
    // One chicken at a time: the reference blocks further catches until GetChicken clears it.
    // After a miss it is null, so a new catch can begin while the old hold is still running.
    if (lastChickenGrabbed || heldByLevel_) return;
    CatchRoutine().Forget();
}

engine::Task PlayerBL::CatchRoutine() {
    // A hold still pending from an earlier catch is cancelled and never releases him.
    cancellationSource.Destroy();
    cancellationSource.CreateCancellationSource();
    if (auto* a = animator.Get()) a->Play("Catch");
    // He is held before the search, so he stands still whether or not a chicken is found.
    Hold(true);

    const Vector3 at = transform().position();
    ChickenBL* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, grabRadius, layerMask, engine::QueryTriggers::Ignore)) {
        // The grab capsule may sit on a child of the chicken.
        ChickenBL* chicken = c->gameObject().GetComponentInParent<ChickenBL>();
        if (!chicken) continue;
        float d = Vec3::Distance(chicken->transform().position(), at);
        // The strict comparison keeps the first of two equally near chickens, and several
        // colliders of one chicken do no harm.
        if (d < best) {
            best = d;
            nearest = chicken;
        }
    }
    // Both fields are stored before OnCatch goes out and before the wait, so listeners and
    // Catch_Animation see the outcome while he is still held.
    lastChickenGrabbed = nearest;
    wasAbleToCatch = nearest != nullptr;
    OnCatch.Invoke(nearest);

    co_await engine::Delay(kCatchHold, cancellationSource);
    Hold(false);
}

// Relies on the outcome stored by CatchRoutine. After a miss it hides the carried chicken and
// grabs nothing.
void PlayerBL::Catch_Animation() {
    if (auto* arms = chickenGrabbed.Get()) arms->SetActive(wasAbleToCatch);
    if (wasAbleToCatch)
        if (ChickenBL* chicken = lastChickenGrabbed.Get()) chicken->Grab();
}

// Hands the chicken over exactly once: the reference is cleared, which also allows the next catch,
// and a second call returns null.
ChickenBL* PlayerBL::GetChicken() {
    ChickenBL* chicken = lastChickenGrabbed.Get();
    if (!chicken) return nullptr;
    if (auto* arms = chickenGrabbed.Get()) arms->SetActive(false);
    lastChickenGrabbed = nullptr;
    return chicken;
}

}  // namespace BonusLevel
