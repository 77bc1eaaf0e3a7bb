/*
 * Makes a chicken run to a point when the player enters its trigger, veering away while the player
 * is close. OnTriggerEnter starts RunRoutine, which asks the puzzle for a point, then moves and
 * turns the chicken once a frame until it arrives. isRunning_ keeps another entry from starting a
 * second run, and playerIsNear, kept by the trigger events, decides on arrival whether to run
 * again.
 */
#include "game/bonus/Chicken.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "game/bonus/ChickensPuzzle.h"

PB_REGISTER_COMPONENT(Chicken)

using engine::Vec3;
using engine::Vector3;

namespace {
const int kRunning = engine::Animator::StringToHash("Running");
}

void Chicken::Describe(engine::Fields& f) { f.Field("audioSource", audioSource); }

void Chicken::Awake() { animator = GetComponent<engine::Animator>(); }

void Chicken::InstallPuzzle(ChickensPuzzle* puzzle, engine::Transform* last, engine::Transform* character) {
    chickensPuzzle = puzzle;
    lastPoint_ = last;
    player = character;
}

void Chicken::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    playerIsNear = true;
    if (!isRunning_) StartRoutine(RunRoutine());
}

void Chicken::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player")) playerIsNear = false;
}

engine::Routine Chicken::RunRoutine() {
    engine::Transform* point = chickensPuzzle ? chickensPuzzle->GetNewPoint(lastPoint_.Get()) : nullptr;
    // A chicken outside any puzzle, or a puzzle without pens, stays put.
    if (!point) co_return;
    isRunning_ = true;
    if (auto* a = animator.Get()) a->SetBool(kRunning, true);
    if (auto* cluck = audioSource.Get()) cluck->Play();
    lastPoint_ = point;
    // Held as a Ref so that the loop ends if the point is destroyed during the run.
    engine::Ref<engine::Transform> pointToFollow = point;

    while (pointToFollow && Vec3::HorizontalDistance(transform().position(), pointToFollow->position()) > kArrivalDistance) {
        const float dt = engine::Time::deltaTime();
        // The chicken moves along its own forward and only its heading is steered, so it runs in
        // curves.
        transform().SetPosition(transform().position() + transform().forward() * kSpeed * dt);
        Vector3 target;
        float turn;
        if (player && Vec3::HorizontalDistance(transform().position(), player->position()) < kFleeDistance) {
            target = Vec3::Horizontal(transform().position() - player->position());
            // Fleeing turns faster than heading for the point: with a dt of 0.02 the slerp factor
            // is 0.1 here and 0.04 below.
            turn = 5 * dt;
        } else {
            target = Vec3::Horizontal(pointToFollow->position() - transform().position());
            turn = 2 * dt;
        }
        Vector3 forward = Vec3::Horizontal(Vec3::Slerp(transform().forward(), target, turn));
        // A zero vector gives no direction to look in, so the old rotation stays for that frame.
        if (!Vec3::Equal(forward, Vec3::Zero)) transform().SetRotation(engine::Rotation::LookRotation(forward, Vec3::Up));
        co_await engine::NextFrame();
    }

    if (auto* a = animator.Get()) a->SetBool(kRunning, false);
    // Cleared before the restart below, so that it cannot overwrite the flag set by the new run.
    isRunning_ = false;
    // Entries during the run were ignored, so a player still inside the trigger sets off the next
    // run from here.
    if (playerIsNear) StartRoutine(RunRoutine());
}
