/*
 * Moves an object along a curve from start to end, restarting the trip each time the component is
 * enabled. OnEnable resets the clock and arms the trip, Update adds the frame time and places the
 * object, and arrival or OnDisable disarms it.
 */
#include "game/props/AirCurveObject.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(AirCurveObject)

void AirCurveObject::Describe(engine::Fields& f) {
    f.Field("startPoint", startPoint);
    f.Field("middlePoint", middlePoint);
    f.Field("endPoint", endPoint);
    f.Field("targetToMove", targetToMove);
    f.Field("timeToReachEndPoint", timeToReachEndPoint);
}

void AirCurveObject::OnValidate() {
    PropCheck::Require(*this, "startPoint", static_cast<bool>(startPoint));
    PropCheck::Require(*this, "middlePoint", static_cast<bool>(middlePoint));
    PropCheck::Require(*this, "endPoint", static_cast<bool>(endPoint));
    PropCheck::Require(*this, "targetToMove", static_cast<bool>(targetToMove));
}

void AirCurveObject::OnEnable() {
    // Reset here as well as on arrival, so a trip cut short by disabling begins again from the
    // start point.
    currentTimeToReachEndPoint_ = 0;
    activateTrajectory_ = true;
}

void AirCurveObject::OnDisable() { activateTrajectory_ = false; }

void AirCurveObject::Update() {
    if (!activateTrajectory_) return;
    engine::Transform* s = startPoint.Get();
    engine::Transform* m = middlePoint.Get();
    engine::Transform* e = endPoint.Get();
    engine::Transform* moved = targetToMove.Get();
    // While a point or the object is missing, the clock stands still.
    if (!s || !m || !e || !moved) return;
    currentTimeToReachEndPoint_ += world().time().deltaTime;
    // A time of 0 would divide by zero (0/0 at a time scale of 0): the trip is then over at once.
    float u = timeToReachEndPoint > 0 ? currentTimeToReachEndPoint_ / timeToReachEndPoint : 1.0f;
    // The position is (1-t) start + t(1-t) middle + t*t end. A 2 s trip after 0.5 s has t = 0.25,
    // so the weights are 0.75, 0.1875 and 0.0625.
    float t = engine::Mathf::Clamp01(u);
    // Not a Bezier curve: the middle point carries half the weight it would there.
    moved->SetPosition(engine::Vec3::Lerp(s->position(), engine::Vec3::Lerp(m->position(), e->position(), t), t));
    if (u >= 1) {
        activateTrajectory_ = false;
        moved->SetPosition(e->position());
        currentTimeToReachEndPoint_ = 0;
    }
}
