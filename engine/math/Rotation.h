#pragma once

#include "engine/math/MathTypes.h"
#include "engine/math/Vec3.h"

namespace engine {

// Quaternion helpers with the world's conventions: left-handed, +Y up, +Z forward. A positive angle
// about +Y turns +Z toward +X; about +X it turns +Z toward -Y (pitches the nose down). Authored
// Euler angles are degrees applied Z first, then X, then Y: Euler(x, y, z) = Y(y) * X(x) * Z(z).
// Rotate a vector with `q * v`.
class Rotation {
public:
    static Quaternion Identity();
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees);
    // Euler angles in degrees, each in [0, 360), such that Euler(ToEuler(q)) is q (up to sign).
    // x is kept within [0, 90] or [270, 360); straight up or down the roll is folded into y (z = 0).
    static Vector3 ToEuler(const Quaternion& q);

    // The rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
    // A zero direction gives identity and logs a warning. When forward is parallel to up, the result
    // is the shortest turn from +Z onto forward (so looking straight down is a pure pitch).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);

    // Shortest-path spherical interpolation; t clamped to 0..1. The result is normalised.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Angle in degrees (0..180) of the turn that takes a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // A turn of `degrees` about `axis` (normalised here; a zero axis gives identity).
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // The shortest turn that takes direction `from` onto direction `to`; identity if either is zero.
    // Opposite directions turn 180 degrees about an axis at right angles to `from` (about +Y when it can).
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Turns from toward to by at most maxDegrees, never past to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static Quaternion Inverse(const Quaternion& q);

    // The rotated +Z, +X and +Y axes.
    static Vector3 Forward(const Quaternion& q);
    static Vector3 Right(const Quaternion& q);
    static Vector3 Up(const Quaternion& q);
};

}  // namespace engine
