/*
 * Goes up by one when a player collider enters and down by one when it leaves, so two colliders
 * inside give 2.
 */
#include "game/combat/FlameColliderDetector.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"

PB_REGISTER_COMPONENT(FlameColliderDetector)

void FlameColliderDetector::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) ++hittingCount;
}

void FlameColliderDetector::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) --hittingCount;
}

