/*
 * Moves the object toward the current waypoint each frame until it arrives, then plays that stop's
 * animation, starts the pause and advances the index. isMoving_ joins the two halves: Pausa clears
 * it and sets it again after the wait, and Update does nothing while it is clear.
 */
#include "game/props/WaypointMovement.h"

#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(WaypointMovement)

void WaypointMovement::Describe(engine::Fields& f) {
    f.Field("waypoints", waypoints);
    f.Field("speed", speed);
    f.Field("stopTime", stopTime);
}

void WaypointMovement::OnValidate() { PropCheck::RequireList(*this, "waypoints", waypoints); }

void WaypointMovement::Start() { animator_ = GetComponent<engine::Animator>(); }

void WaypointMovement::Update() {
    if (!isMoving_) return;
    // After the last stop the pause sets isMoving_ once more; the index is then past the end, so
    // it is cleared here with no routine left to set it.
    if (currentWaypointIndex_ >= static_cast<int>(waypoints.size())) {
        isMoving_ = false;
        return;
    }
    engine::Transform* waypoint = waypoints[static_cast<size_t>(currentWaypointIndex_)].Get();
    if (!waypoint) {  // an unset waypoint ends the walk there
        isMoving_ = false;
        return;
    }
    engine::Transform& t = transform();
    engine::Vector3 w = waypoint->position();
    engine::Vector3 target{w.x, t.position().y, w.z};
    t.SetPosition(engine::Vec3::MoveTowards(t.position(), target, speed * world().time().deltaTime));
    if (engine::Vec3::Distance(t.position(), target) <= 0.01f) {
        if (auto* a = animator_.Get()) a->Play("Anim_" + std::to_string(currentWaypointIndex_));
        StartRoutine(Pausa());
        ++currentWaypointIndex_;
    }
}

engine::Routine WaypointMovement::Pausa() {
    isMoving_ = false;
    co_await engine::Seconds(stopTime);
    isMoving_ = true;
}
