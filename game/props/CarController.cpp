/*
 * Runs a car from the distance to the player, measured each frame, and two flags. Coming within
 * spawnDistance sets isApproaching_ and starts the engine sound; coming within stopDistance swaps
 * it for isWaiting_ and schedules ResumeApproach, which clears that flag after waitTime. Without a
 * player the update does nothing, so the car is not destroyed either.
 */
#include "game/props/CarController.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Vec3.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(CarController)

void CarController::Describe(engine::Fields& f) {
    f.Field("player", player);
    f.Field("spawnDistance", spawnDistance);
    f.Field("approachSpeed", approachSpeed);
    f.Field("stopDistance", stopDistance);
    f.Field("waitTime", waitTime);
    f.Field("acceleration", acceleration);
    f.Field("destroyDistance", destroyDistance);
    f.Field("carLife", carLife);
    f.Method("ResumeApproach", &CarController::ResumeApproach);
}

void CarController::OnValidate() { PropCheck::Require(*this, "player", static_cast<bool>(player)); }

void CarController::Start() { carAudioSource_ = GetComponent<engine::AudioSource>(); }

void CarController::Update() {
    engine::Transform* target = player.Get();
    if (!target) return;
    engine::Transform& t = transform();
    const float d = engine::Vec3::Distance(t.position(), target->position());  // one reading for every rule
    if (!isApproaching_ && d < spawnDistance) {
        isApproaching_ = true;
        if (auto* engineSound = carAudioSource_.Get()) engineSound->Play();
    }
    if (isApproaching_) {
        engine::Vector3 direction = engine::Vec3::Normalized(target->position() - t.position());
        t.Translate(direction * approachSpeed * world().time().deltaTime, true);
        // d was read before this frame's move, so at d = 2.1 with stopDistance 2 the car still
        // drives now and can stop on the next frame at the earliest.
        if (d < stopDistance) {
            isApproaching_ = false;
            isWaiting_ = true;
            if (auto* engineSound = carAudioSource_.Get()) engineSound->Stop();
            Invoke(&CarController::ResumeApproach, waitTime);
        }
    }
    if (isWaiting_ && isApproaching_) t.LookAt(target->position());
    if (d < stopDistance && !isWaiting_) t.LookAt(target->position());
    // Checked whatever the flags say: with the default 30, a car that begins 31 away goes on its
    // first update.
    if (d > destroyDistance) world().Destroy(&gameObject());
}

void CarController::ResumeApproach() { isWaiting_ = false; }
