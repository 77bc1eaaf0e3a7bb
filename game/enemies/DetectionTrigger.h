#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

namespace Enemies {

// An enemy's detection volume: a sphere trigger on a child of the enemy that reports objects of one
// tag coming and going. Its radius widens while a gunman pursues and returns to the one it had on
// creation afterwards.
class DetectionTrigger : public engine::Behaviour {
    PB_COMPONENT(DetectionTrigger)
public:
    // Raised with the transform of the tagged collider's object.
    engine::Event<engine::Transform*> OnTargetEnter;
    engine::Event<engine::Transform*> OnTargetExit;

    DetectionTrigger();
    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void ActivateCollider(bool activate);
    // Widens the sphere to `range`; a sphere already wider keeps its radius.
    void ExpandViewRange(float range);
    void ResetViewRange();
    // Sets the sphere's radius, finding the sphere again: it also serves before creation, while
    // the enemy's authored values are being checked.
    void ChangeRange(float range);

    const std::string& tagToDetect() const { return tagToDetect_; }
    void SetTagToDetect(std::string tag) { tagToDetect_ = std::move(tag); }
    float originalColliderRange() const { return originalColliderRange_; }
    engine::SphereCollider* thisCollider() const { return thisCollider_.Get(); }

private:
    std::string tagToDetect_;
    engine::Ref<engine::SphereCollider> thisCollider_;
    float originalColliderRange_ = 0;
};

}  // namespace Enemies
