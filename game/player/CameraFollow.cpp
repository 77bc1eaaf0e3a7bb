/*
 * Moves the camera rig towards a point offset from its target. LateUpdate builds that point,
 * clamps it and smooths towards it, with currentVelocity carrying the smoothing state between
 * frames.
 */
#include "game/player/CameraFollow.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace Script {

PB_REGISTER_COMPONENT(CameraFollow)

void CameraFollow::Describe(engine::Fields& f) {
    f.Field("target", target);
    f.Field("backDistance", backDistance);
    f.Field("upDistance", upDistance);
    f.Field("followVelocity", followVelocity);
    f.Field("clampVector", clampVector);
    f.Field("currentVelocity", currentVelocity);
    f.Field("allowToUpdate", allowToUpdate);
    f.Method("AllowToUpdate", &CameraFollow::AllowToUpdate);
}

void CameraFollow::Awake() { allowToUpdate = true; }

void CameraFollow::LateUpdate() {
    if (!allowToUpdate) return;
    engine::Transform* t = target.Get();
    if (!t) return;  // a rig without a character stays where it is
    using engine::Mathf;
    using engine::Vec3;
    engine::Vector3 desired = t->position() + Vec3::Right * backDistance + Vec3::Up * upDistance;
    // Clamping after the offset limits the rig, not the character: with backDistance 10 and
    // clampVector.x 20, a character at x 15 asks for 25 and gets 20. A zero extent pins that axis
    // to 0.
    desired.x = Mathf::Clamp(desired.x, -clampVector.x, clampVector.x);
    desired.z = Mathf::Clamp(desired.z, -clampVector.z, clampVector.z);
    // The smoothing time scales with the frame: followVelocity 8 gives about 0.13 s at 60 frames
    // per second and 0.27 s at 30.
    float dt = engine::Time::deltaTime();
    // The smooth damp's smoothing-time floor keeps a paused frame (dt 0) from dividing by zero.
    transform().SetPosition(Vec3::SmoothDamp(transform().position(), desired, currentVelocity, dt * followVelocity, dt));
}

}  // namespace Script
