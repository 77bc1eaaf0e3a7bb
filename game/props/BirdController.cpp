/*
 * Flies a bird from waypoint to waypoint while the player is close, and destroys it after the last
 * one. Update picks between idling and Volar each frame; currentWaypointIndex_ carries the
 * progress, so a flight broken off when the player drops out of range resumes toward the same
 * waypoint.
 */
#include "game/props/BirdController.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Vec3.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(BirdController)

void BirdController::Describe(engine::Fields& f) {
    f.Field("detectionRadius", detectionRadius);
    f.Field("moveSpeed", moveSpeed);
    f.Field("waypoints", waypoints);
    f.Field("flySound", flySound);
}

void BirdController::OnValidate() { PropCheck::RequireList(*this, "waypoints", waypoints); }

void BirdController::Start() {
    animator_ = GetComponent<engine::Animator>();
    audioSource_ = GetComponent<engine::AudioSource>();
    if (engine::GameObject* p = world().FindWithTag("Player")) player_ = &p->transform();
    else engine::Log::Error("BirdController on '" + gameObject().name() + "': no object tagged Player; it stays put");
    Trigger("IdleTrigger");
}

void BirdController::Trigger(const char* name) {
    if (auto* a = animator_.Get()) a->SetTrigger(name);
}

void BirdController::Update() {
    engine::Transform* player = player_.Get();
    // This bound keeps Volar from indexing past the list; with no waypoints the bird stays where
    // it is.
    if (!player || currentWaypointIndex_ >= static_cast<int>(waypoints.size())) return;
    if (engine::Vec3::Distance(transform().position(), player->position()) < detectionRadius) Volar();
    else Trigger("IdleTrigger");
}

void BirdController::Volar() {
    Trigger("FlyTrigger");
    engine::Transform* waypoint = waypoints[static_cast<size_t>(currentWaypointIndex_)].Get();
    if (!waypoint) return;  // an unset waypoint: it hovers there
    engine::Transform& t = transform();
    t.SetPosition(engine::Vec3::MoveTowards(t.position(), waypoint->position(), moveSpeed * world().time().deltaTime));
    if (engine::Vec3::Distance(t.position(), waypoint->position()) >= 0.1f) return;
    Trigger("IdleTrigger");
    // The sound marks an arrival, not the take-off, and is skipped while the source is still
    // playing.
    if (auto* source = audioSource_.Get(); source && flySound && !source->isPlaying()) source->PlayOneShot(flySound);
    ++currentWaypointIndex_;
    // With 3 waypoints the index reaches 3 on the last arrival, and the bird is removed.
    if (currentWaypointIndex_ >= static_cast<int>(waypoints.size())) world().Destroy(&gameObject());
}
