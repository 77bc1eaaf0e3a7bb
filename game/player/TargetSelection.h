#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/ColliderRay.h"
#include "game/player/TargetData.h"

namespace DefaultNamespace {

// The player never aims by hand: a sphere swept ahead of the character picks the nearest enemy as
// the current target, highlights it and hands it to the weapons.
class TargetSelection : public engine::Behaviour {
    PB_COMPONENT(TargetSelection)
public:
    ColliderRay colliderRay;
    float refreshEvery = 0.1f;  // seconds between sweeps, scaled time; 0 sweeps every frame
    bool drawGizmos = false;
    engine::Event<TargetData, TargetData> OnTargetChange;  // (oldTarget, newTarget)

    TargetSelection();

    // A copy of the target in use. A target whose object has been destroyed since the last sweep
    // reads as no data.
    TargetData GetCurrentTarget() const;

    // The hit of the nearest object the sweep touches, or the empty hit.
    engine::RaycastHit GetNearestColliderRay() const { return GetNearestColliderRay(colliderRay); }
    engine::RaycastHit GetNearestColliderRay(const ColliderRay& ray) const { return NearestHit(ray); }
    // The sweep itself, shared with the weapons' scan: nearest by object position to the origin,
    // the first of equals wins.
    static engine::RaycastHit NearestHit(const ColliderRay& ray);

    void Start() override;
    void OnValidate() override;
    void Describe(engine::Fields& f) override;
    void HashState(engine::StateHasher& h) const override;

private:
    engine::Routine SelectionRoutine();
    void Sweep();
    void TargetChanged(TargetData oldTarget, TargetData newTarget);

    TargetData currentTarget;
    TargetData previusTarget;
    engine::RaycastHit selectedRayCastHit;
};

}  // namespace DefaultNamespace
