/*
 * Keeps the player's current target up to date by sweeping at intervals and raising OnTargetChange
 * when the nearest hit collider changes or is lost. Start launches one endless routine that runs
 * Sweep, which compares each hit with selectedRayCastHit and updates the current and previous
 * records. TargetChanged, subscribed to the same event, passes the change on to the objects as
 * OnUnSelect and OnSelect.
 */
#include "game/player/TargetSelection.h"

#include <algorithm>
#include <limits>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"
#include "game/combat/IDamagable.h"

namespace DefaultNamespace {

using engine::RaycastHit;
using engine::Vec3;

PB_REGISTER_COMPONENT(TargetSelection)

TargetSelection::TargetSelection() {
    OnTargetChange.Add("none", [](TargetData, TargetData) {});
}

TargetData TargetSelection::GetCurrentTarget() const {
    // The flag is cleared on the copy only. The stored record keeps hasData, which Sweep needs to
    // notice that a held target has gone and to announce the loss.
    TargetData copy = currentTarget;
    if (!copy.IsLive()) copy.hasData = false;
    return copy;
}

RaycastHit TargetSelection::NearestHit(const ColliderRay& ray) {
    engine::Transform* origin = ray.origin.Get();
    if (!origin) return {};
    std::vector<RaycastHit> hits = origin->world().GetSystem<engine::PhysicsWorld>().SphereCastAll(
        ray.GetFixedPosition(), ray.radius, ray.Direction(), ray.distance, ray.layerMask);
    RaycastHit nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    const engine::Vector3 from = origin->position();
    for (const RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        // Between object positions, not along the sweep: the enemy standing nearest wins even if a
        // farther one was touched first.
        float d = Vec3::SqrDistance(hit.transform()->position(), from);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = hit;
        }
    }
    return nearest;
}

void TargetSelection::Start() { StartRoutine(SelectionRoutine()); }

engine::Routine TargetSelection::SelectionRoutine() {
    // Subscribed before the first sweep, so that the first target found is told of its selection
    // too.
    OnTargetChange.Add(this, &TargetSelection::TargetChanged);
    for (;;) {
        Sweep();
        co_await engine::Seconds(refreshEvery);
    }
}

void TargetSelection::Sweep() {
    RaycastHit hit = GetNearestColliderRay();
    engine::Collider* hitCollider = hit.collider.Get();

    // Lost: nothing in the sweep while a target is held. A target destroyed since the last sweep
    // counts as held here, so it is dropped instead of lingering with dead references.
    if (!hitCollider && currentTarget.hasData) {
        previusTarget = currentTarget;
        currentTarget.hasData = false;
        currentTarget.damagable = nullptr;
        currentTarget.selectable = nullptr;
        // Storing the empty hit forgets the old collider; otherwise the same enemy coming back
        // into the sweep would match it and not be taken as a target.
        selectedRayCastHit = hit;
        OnTargetChange.Invoke(previusTarget, currentTarget);
        return;
    }
    // Only a different collider counts as a change. While the same one stays nearest nothing is
    // raised, and hitPoint keeps the value from the sweep that picked it.
    if (hitCollider && hitCollider != selectedRayCastHit.collider.Get()) {
        selectedRayCastHit = hit;
        engine::GameObject& object = hitCollider->gameObject();
        currentTarget = TargetData{};
        currentTarget.hasData = true;
        currentTarget.transform = &hitCollider->transform();
        currentTarget.hitPoint = hit.point;
        currentTarget.damagable = object.GetComponent<IDamagable>();
        currentTarget.selectable = object.GetComponent<ISelectable>();
        OnTargetChange.Invoke(previusTarget, currentTarget);
        // Copied after the event, so that going from A to B raises (A, B); copied before, both
        // arguments would be B.
        previusTarget = currentTarget;
    }
}

// After a loss the previous record still holds the lost target, so finding the same enemy again
// passes it as both old and new. Unselecting first leaves it selected.
void TargetSelection::TargetChanged(TargetData oldTarget, TargetData newTarget) {
    // The records' references are weak: a destroyed object is skipped, not called.
    if (oldTarget.hasData)
        if (ISelectable* s = oldTarget.selectable.Get()) s->OnUnSelect();
    if (newTarget.hasData)
        if (ISelectable* s = newTarget.selectable.Get()) s->OnSelect();
}

void TargetSelection::HashState(engine::StateHasher& h) const {
    TargetData t = GetCurrentTarget();
    h.Add(t.hasData);
    if (t.hasData) h.Add(std::string_view(t.transform->gameObject().name()));
}

void TargetSelection::OnValidate() { refreshEvery = std::max(refreshEvery, 0.0f); }

void TargetSelection::Describe(engine::Fields& f) {
    f.Field("colliderRay", colliderRay);
    f.Field("refreshEvery", refreshEvery);
    f.Field("drawGizmos", drawGizmos);
}

}  // namespace DefaultNamespace
