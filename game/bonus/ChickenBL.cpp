/*
 * Drives one chicken of the chase from free running to its nest. Contact with the player's trigger
 * starts RunRoutine, which takes a goal from ChickensPointsBL, steers toward it frame by frame and
 * starts over on arrival if the player is still near. Grab hides the visible parts, and
 * SetPosition later ends the running and puts the chicken down. isRunning_ keeps a trigger entry
 * from starting a second routine beside the first, and blockChicken makes both trigger handlers
 * ignore the player after delivery.
 */
#include "game/bonus/ChickenBL.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "game/bonus/ChickensPointsBL.h"
#include "game/bonus/PlayerBL.h"

namespace BonusLevel {

PB_REGISTER_COMPONENT(ChickenBL)

using engine::Vec3;
using engine::Vector3;

namespace {
const int kRunning = engine::Animator::StringToHash("Running");
}

void ChickenBL::Describe(engine::Fields& f) {
    f.Field("audioSource", audioSource);
    f.Field("particleSystem", particleSystem);
    f.Field("velocity", velocity);
    f.Field("rotVelocity", rotVelocity);
    f.Field("objectsToDeactivate", objectsToDeactivate);
}

void ChickenBL::Awake() {
    animator = GetComponent<engine::Animator>();
    chickensPointsBL = world().FindFirstObjectOfType<ChickensPointsBL>();
    playerBL = world().FindFirstObjectOfType<PlayerBL>();
}

void ChickenBL::SetRunning(bool running) {
    if (auto* a = animator.Get()) a->SetBool(kRunning, running);
}

// During a run only playerIsNear_ changes here; the routine reads it on arrival to decide whether
// to go on.
void ChickenBL::OnTriggerEnter(engine::Collider& other) {
    if (blockChicken || !other.CompareTag("Player")) return;
    playerIsNear_ = true;
    if (!isRunning_) StartRoutine(RunRoutine());
}

void ChickenBL::OnTriggerExit(engine::Collider& other) {
    if (!blockChicken && other.CompareTag("Player")) playerIsNear_ = false;
}

engine::Routine ChickenBL::RunRoutine() {
    engine::Transform* point = chickensPointsBL ? chickensPointsBL->GetNewPoint() : nullptr;
    // No place to go (no point set, or an empty one): the chicken stays where it is.
    if (!point) co_return;
    // Set only once there is a goal: after the early return above the flag is still false, so the
    // next trigger entry can try again.
    isRunning_ = true;
    SetRunning(true);
    pointToFollow_ = point;
    float followDistance = kFleeStart;

    while (pointToFollow_ && Vec3::HorizontalDistance(transform().position(), pointToFollow_->position()) > kArrivalDistance) {
        const float dt = engine::Time::deltaTime();
        // The step follows the current facing, not the target, so the chicken runs in curves while
        // the code below turns it.
        transform().SetPosition(transform().position() + transform().forward() * velocity * dt);

        Vector3 target;
        float turn;
        const engine::Transform* farmer = playerBL ? &playerBL->transform() : nullptr;
        // Two limits prevent flicker between fleeing and heading for the point. With the farmer at
        // 1.8 it flees and the limit grows to 4, at 3 it still flees, at 4.1 it turns to its point
        // and the limit drops back to 2.
        if (farmer && Vec3::HorizontalDistance(transform().position(), farmer->position()) < followDistance) {
            target = Vec3::Horizontal(transform().position() - farmer->position());
            turn = rotVelocity * 1.5f * dt;
            followDistance = kFleeKeep;
        } else {
            target = Vec3::Horizontal(pointToFollow_->position() - transform().position());
            turn = rotVelocity * dt;
            followDistance = kFleeStart;
        }
        Vector3 forward = Vec3::Horizontal(Vec3::Slerp(transform().forward(), target, turn));
        // A zero vector gives no direction to look along, so the old rotation stays for this
        // frame.
        if (!Vec3::Equal(forward, Vec3::Zero)) transform().SetRotation(engine::Rotation::LookRotation(forward, Vec3::Up));
        co_await engine::NextFrame();
    }

    SetRunning(false);
    isRunning_ = false;
    // Still near: off again, to a new point.
    if (playerIsNear_) StartRoutine(RunRoutine());
}

// The chicken's own object is not deactivated here and its routine is not stopped; SetPosition
// does that at delivery.
void ChickenBL::Grab() {
    if (auto* feathers = particleSystem.Get()) feathers->Play();
    if (auto* squawk = audioSource.Get()) squawk->Play();
    for (auto& part : objectsToDeactivate)
        if (auto* o = part.Get()) o->SetActive(false);
    grabbed_ = true;
}

void ChickenBL::SetPosition(const Vector3& position) {
    SetRunning(false);
    blockChicken = true;
    grabbed_ = false;
    transform().SetPosition(position);
    StopAllRoutines();
    // The stopped routine no longer reaches its own reset, so the flag is cleared here.
    isRunning_ = false;
    for (auto& part : objectsToDeactivate)
        if (auto* o = part.Get()) o->SetActive(true);
    // Its grab capsule may sit on a child: none of them can be caught or disturbed again.
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
}

}  // namespace BonusLevel
