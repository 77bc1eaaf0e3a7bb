#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/math/MathTypes.h"

namespace engine {

// A perspective camera looking along its object's forward (+Z), +X to the right, +Y up.
//
// Screen points are in pixels with the origin at the bottom-left corner, x to the right and y up,
// the same way up as the world; z is the distance in front of the camera along its forward, in
// metres. A point behind the camera still projects (z < 0, x and y mirrored through the centre), so
// callers that hide things behind the camera test z themselves.
//
// Authored fields: "fieldOfView" (vertical, degrees, default 60), "nearClipPlane" (0.3),
// "farClipPlane" (1000).
class Camera : public Behaviour {
    PB_COMPONENT(Camera)
public:
    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);  // kept within 1..179
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float metres) { near_ = metres; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float metres) { far_ = metres; }

    // x, y in 0..1 across the view (0.5, 0.5 straight ahead); z as for screen points.
    Vector3 WorldToViewportPoint(const Vector3& worldPoint, float aspect) const;
    Vector3 WorldToScreenPoint(const Vector3& worldPoint, float screenWidth, float screenHeight) const;

    // The first enabled camera on an active object tagged "MainCamera" in the current world, in the
    // order they were enabled; null when there is none.
    static Camera* main();

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
};

}  // namespace engine
