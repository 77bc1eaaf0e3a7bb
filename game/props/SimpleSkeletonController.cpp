/*
 * Turns each frame's input into animator parameters: one trigger chain first, then the movement
 * values, which are written whether or not a trigger was set. Without an animator on the object no
 * input is read.
 */
#include "game/props/SimpleSkeletonController.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

PB_REGISTER_COMPONENT(SimpleSkeletonController)

void SimpleSkeletonController::Start() { animator_ = GetComponent<engine::Animator>(); }

void SimpleSkeletonController::Update() {
    engine::Animator* a = animator_.Get();
    if (!a) return;
    const engine::Input& input = world().input();
    // GetKey holds for as long as L is down, so the other triggers are passed over meanwhile.
    if (input.GetKey("l")) a->SetTrigger("lying");
    else if (input.GetKeyDown("space")) a->SetTrigger("jump");
    else if (input.GetKeyDown("k")) a->SetTrigger("knockdown");
    else if (input.GetMouseButtonDown(0)) a->SetTrigger("punch_L");
    else if (input.GetMouseButtonDown(1)) a->SetTrigger("punch_R");
    a->SetFloat("Vertical", input.GetAxis("Vertical"));
    a->SetFloat("Horizontal", input.GetAxis("Horizontal"));
    a->SetBool("running", input.GetKey("left shift"));
    a->SetBool("sidefix", input.GetKey("left ctrl"));
}
