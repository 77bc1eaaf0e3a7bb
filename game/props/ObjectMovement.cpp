/*
 * Drives a figure on an endless lap with one coroutine. Start launches it when the list has
 * entries; the lap awaits Viajar for each leg, switches the animator's "Walk" flag off on arrival
 * and then waits. Viajar turns and moves the figure a little each frame and returns on arrival or
 * when there is nowhere to go, so an unset waypoint costs no walking time but the waits still run.
 */
#include "game/props/ObjectMovement.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(ObjectMovement)

void ObjectMovement::Describe(engine::Fields& f) {
    f.Field("waypoints", waypoints);
    f.Field("movementSpeed", movementSpeed);
    f.Field("rotationSpeed", rotationSpeed);
    f.Field("idleTime", idleTime);
    f.Field("returnTime", returnTime);
    f.Field("animator", animator);
}

void ObjectMovement::OnValidate() { PropCheck::RequireList(*this, "waypoints", waypoints); }

void ObjectMovement::Start() {
    if (!waypoints.empty()) StartRoutine(Recorrer());
}

void ObjectMovement::SetWalk(bool walk) {
    if (auto* a = animator.Get()) a->SetBool("Walk", walk);
}

engine::Routine ObjectMovement::Recorrer() {
    while (true) {
        // Read afresh each lap, since the list can change while the routine is suspended.
        const int count = static_cast<int>(waypoints.size());
        if (count == 0) co_return;  // emptied during play: nowhere left to walk
        currentWaypointIndex_ %= count;
        engine::Transform* first = waypoints[static_cast<size_t>(currentWaypointIndex_)].Get();
        if (first && !engine::Vec3::Equal(transform().position(), first->position())) SetWalk(true);
        co_await Viajar(currentWaypointIndex_);
        SetWalk(false);
        co_await engine::Seconds(idleTime - 0.5f);

        currentWaypointIndex_ = (currentWaypointIndex_ + 1) % count;
        SetWalk(true);
        co_await Viajar(currentWaypointIndex_);
        SetWalk(false);
        // With the defaults the first stop lasts 1.5 s and this one 1.5 + 2 = 3.5 s.
        co_await engine::Seconds(idleTime - 0.5f);
        co_await engine::Seconds(returnTime);

        currentWaypointIndex_ = 0;
        if (auto* a = animator.Get()) a->SetTrigger("Rest");
        // Gives up at least one frame a lap, so the loop cannot spin without end inside one frame.
        co_await engine::NextFrame();
    }
}

engine::Routine ObjectMovement::Viajar(int index) {
    while (true) {
        // Checked again every frame: the list may have shrunk during the wait.
        if (index >= static_cast<int>(waypoints.size())) co_return;
        engine::Transform* waypoint = waypoints[static_cast<size_t>(index)].Get();
        if (!waypoint) co_return;  // an unset waypoint: nothing to walk to
        engine::Transform& t = transform();
        engine::Vector3 goal = waypoint->position();
        if (engine::Vec3::Equal(t.position(), goal)) co_return;
        float dt = world().time().deltaTime;
        engine::Vector3 direction = goal - t.position();
        if (glm::length(direction) > engine::Vec3::MinNormalizeLength)
            t.SetRotation(engine::Rotation::Slerp(t.rotation(), engine::Rotation::LookRotation(direction),
                                                  rotationSpeed * dt));
        t.SetPosition(engine::Vec3::MoveTowards(t.position(), goal, movementSpeed * dt));
        co_await engine::NextFrame();
    }
}
