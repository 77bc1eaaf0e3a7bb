#pragma once

#include "engine/math/MathTypes.h"
#include "engine/math/Mathf.h"

namespace engine {

// Vector3 helpers with the world's conventions (+Y up, +Z forward, +X right). Plain arithmetic,
// dot and cross come from GLM.
class Vec3 {
public:
    static constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
    static constexpr Vector3 Back{0.0f, 0.0f, -1.0f};
    static constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
    static constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
    static constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
    static constexpr Vector3 Left{-1.0f, 0.0f, 0.0f};
    static constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
    static constexpr Vector3 One{1.0f, 1.0f, 1.0f};

    // Below this length a vector has no usable direction.
    static constexpr float MinNormalizeLength = 1e-5f;

    static float Distance(const Vector3& a, const Vector3& b);
    static float SqrDistance(const Vector3& a, const Vector3& b);
    // The engine's vector equality: squared distance below 1e-10.
    static bool Equal(const Vector3& a, const Vector3& b);
    // Unit vector along v, or zero when |v| <= MinNormalizeLength.
    static Vector3 Normalized(const Vector3& v);

    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to 0..1
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Steps toward target by at most maxDelta and never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    // Critically damped follow (see Mathf::SmoothDamp); the speed limit applies to the whole vector.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity);
    // Turns a toward b along the great circle while the length goes linearly from |a| to |b|;
    // t clamped to 0..1. With a zero vector at either end it falls back to Lerp.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);

    // The vector on the ground plane: y set to 0.
    static Vector3 Horizontal(const Vector3& v);
    static float HorizontalDistance(const Vector3& a, const Vector3& b);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);

    // Unsigned angle between two directions in degrees, 0..180; 0 if either is zero.
    static float Angle(const Vector3& a, const Vector3& b);
    // The part of v along `onNormal` (which need not be unit length); zero for a zero normal.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Mirrors `direction` off a surface; the normal is normalised first, a zero normal changes nothing.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
};

}  // namespace engine
