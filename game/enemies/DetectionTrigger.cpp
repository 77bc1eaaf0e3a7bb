/*
 * Turns the physics callbacks of a sphere collider into enter and exit events for objects with one
 * tag. Awake finds or adds the sphere and remembers its radius; enabling, widening and resetting
 * then go through that weak reference and do nothing while it is empty. ChangeRange looks the
 * sphere up itself.
 */
#include "game/enemies/DetectionTrigger.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

namespace Enemies {

PB_REGISTER_COMPONENT(DetectionTrigger)

DetectionTrigger::DetectionTrigger() {
    // Raising an event never has to look for listeners.
    OnTargetEnter.Add("none", [](engine::Transform*) {});
    OnTargetExit.Add("none", [](engine::Transform*) {});
}

void DetectionTrigger::Describe(engine::Fields& f) {
    f.Field("tagToDetect", tagToDetect_);
    f.Method("ActivateCollider", &DetectionTrigger::ActivateCollider);
    f.Method("ExpandViewRange", &DetectionTrigger::ExpandViewRange);
    f.Method("ResetViewRange", &DetectionTrigger::ResetViewRange);
    f.Method("ChangeRange", &DetectionTrigger::ChangeRange);
}

void DetectionTrigger::Awake() {
    engine::SphereCollider* sphere = GetComponent<engine::SphereCollider>();
    // Only a sphere added here is made a trigger; one already on the object keeps its own setting.
    if (!sphere) {
        sphere = gameObject().AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
    }
    thisCollider_ = sphere;
    // Read once, so a radius set before this point is the one ResetViewRange restores; a later
    // ChangeRange does not alter it.
    originalColliderRange_ = sphere->radius();
}

void DetectionTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tagToDetect_)) return;
    OnTargetEnter.Invoke(&other.transform());
}

void DetectionTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tagToDetect_)) return;
    OnTargetExit.Invoke(&other.transform());
}

void DetectionTrigger::ActivateCollider(bool activate) {
    if (auto* sphere = thisCollider_.Get()) sphere->SetEnabled(activate);
}

void DetectionTrigger::ExpandViewRange(float range) {
    // Widening never narrows: a sphere already wider (an arena that reaches across the whole fight)
    // keeps its reach.
    if (auto* sphere = thisCollider_.Get())
        if (range > sphere->radius()) sphere->SetRadius(range);
}

// A sphere created at 5 and widened to 12 goes back to 5.
void DetectionTrigger::ResetViewRange() {
    if (auto* sphere = thisCollider_.Get()) sphere->SetRadius(originalColliderRange_);
}

void DetectionTrigger::ChangeRange(float range) {
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetRadius(range);
}

}  // namespace Enemies
