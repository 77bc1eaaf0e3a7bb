/*
 * Shuttles an object between two points, pausing at each. Start aims at startPoint, so the first
 * trip goes there, and sets ready_, which Update requires before it moves anything. Once the pause
 * is over, Update picks the other point and flips isMovingToEndPoint_.
 */
#include "game/props/MovimientoEnMenu.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Vec3.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(MovimientoEnMenu)

void MovimientoEnMenu::Describe(engine::Fields& f) {
    f.Field("startPoint", startPoint);
    f.Field("endPoint", endPoint);
    f.Field("movementSpeed", movementSpeed);
    f.Field("waitTime", waitTime);
}

void MovimientoEnMenu::OnValidate() {
    PropCheck::Require(*this, "startPoint", static_cast<bool>(startPoint));
    PropCheck::Require(*this, "endPoint", static_cast<bool>(endPoint));
}

void MovimientoEnMenu::Start() {
    if (engine::Transform* start = startPoint.Get()) {
        currentTarget_ = start->position();
        ready_ = true;
    }
}

void MovimientoEnMenu::Update() {
    if (!ready_) return;
    engine::Transform& t = transform();
    t.SetPosition(engine::Vec3::MoveTowards(t.position(), currentTarget_, movementSpeed * world().time().deltaTime));
    t.LookAt(currentTarget_);  // standing on the target keeps the facing
    // The timer grows only within 0.01 of the target, so travel time does not eat into the pause.
    if (engine::Vec3::Distance(t.position(), currentTarget_) >= 0.01f) return;
    timer_ += world().time().deltaTime;
    if (timer_ < waitTime) return;
    engine::Transform* next = isMovingToEndPoint_ ? startPoint.Get() : endPoint.Get();
    // The position is copied here, so a point that moves mid-leg is not chased. If the next point
    // is gone the old target stays, yet the flag still flips, so the other point is tried after
    // one more pause.
    if (next) currentTarget_ = next->position();
    timer_ = 0;
    isMovingToEndPoint_ = !isMovingToEndPoint_;
}
