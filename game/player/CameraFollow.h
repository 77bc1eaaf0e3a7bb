#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

namespace Script {

// Keeps the camera rig at a fixed offset from the character, smoothed, inside a box around the
// world origin so the camera never shows past a level's end walls.
class CameraFollow : public engine::Behaviour {
    PB_COMPONENT(CameraFollow)
public:
    engine::Ref<engine::Transform> target;
    float backDistance = 10;  // along world right
    float upDistance = 3;
    float followVelocity = 8;  // factor of the frame time that gives the smoothing time
    engine::Vector3 clampVector{0, 0, 0};  // half-extents in x and z; y is free
    engine::Vector3 currentVelocity{0, 0, 0};
    bool allowToUpdate = true;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

    // The boss arena turns the follow off while it flies the camera.
    void AllowToUpdate(bool allow) { allowToUpdate = allow; }
};

}  // namespace Script
