#include "engine/math/Rotation.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

Quaternion Normalize(const Quaternion& q) {
    float len = std::sqrt(glm::dot(q, q));
    if (!(len > 0.0f)) return Rotation::Identity();
    return q / len;
}

float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d);
    // A hair below 360 rounds up to 360 in float; that is the same angle as 0.
    if (f >= 360.0f) f = 0.0f;
    return f;
}

}  // namespace

Quaternion Rotation::Identity() { return glm::identity<Quaternion>(); }

Quaternion Rotation::Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, Vec3::Right);
    Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, Vec3::Up);
    Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, Vec3::Forward);
    return qy * qx * qz;
}

Quaternion Rotation::Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 Rotation::ToEuler(const Quaternion& rotation) {
    Quaternion q = Normalize(rotation);
    double x = q.x, y = q.y, z = q.z, w = q.w;
    // Matrix entries m<row><col> of M = Ry(b) * Rx(a) * Rz(c).
    double m00 = 1 - 2 * (y * y + z * z);
    double m01 = 2 * (x * y - w * z);
    double m02 = 2 * (x * z + w * y);
    double m12 = 2 * (y * z - w * x);
    double m20 = 2 * (x * z - w * y);
    double m21 = 2 * (y * z + w * x);
    double m22 = 1 - 2 * (x * x + y * y);

    // m02 = sin(b)cos(a), m22 = cos(b)cos(a), m12 = -sin(a).
    double yaw = std::atan2(m02, m22);
    double pitch = std::atan2(-m12, std::hypot(m02, m22));
    // Roll from the first row of Ry(-b) * M = Rx(a) * Rz(c), which holds for whatever yaw was found,
    // so the angles stay consistent even when the pitch is at +-90 and yaw is arbitrary.
    double sb = std::sin(yaw), cb = std::cos(yaw);
    double roll = std::atan2(sb * m21 - cb * m01, cb * m00 - sb * m20);

    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * toDeg), WrapDegrees(yaw * toDeg), WrapDegrees(roll * toDeg)};
}

Quaternion Rotation::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (f == Vec3::Zero) {
        Log::Warning("Rotation::LookRotation: the look direction is zero; using the identity rotation");
        return Identity();
    }
    Vector3 right = glm::cross(Vec3::Normalized(up), f);
    float rightLen = glm::length(right);
    if (rightLen < 1e-6f) return FromToRotation(Vec3::Forward, f);
    right /= rightLen;
    Vector3 trueUp = glm::cross(f, right);
    return Normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion Rotation::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Rotation::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion from = Normalize(a);
    Quaternion to = Normalize(b);
    float cosHalf = glm::dot(from, to);
    // q and -q are the same rotation; pick the one that makes the shorter turn.
    if (cosHalf < 0.0f) {
        to = -to;
        cosHalf = -cosHalf;
    }
    if (cosHalf > 0.9995f) return Normalize(from + (to - from) * t);
    float half = std::acos(cosHalf);
    float sinHalf = std::sin(half);
    return Normalize(from * (std::sin((1.0f - t) * half) / sinHalf) + to * (std::sin(t * half) / sinHalf));
}

float Rotation::Angle(const Quaternion& a, const Quaternion& b) {
    Quaternion delta = glm::conjugate(Normalize(a)) * Normalize(b);
    float vecLen = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    return 2.0f * std::atan2(vecLen, std::fabs(delta.w)) * Mathf::Rad2Deg;
}

Quaternion Rotation::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (n == Vec3::Zero) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Rotation::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalized(from);
    Vector3 b = Vec3::Normalized(to);
    if (a == Vec3::Zero || b == Vec3::Zero) return Identity();
    float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Nearly opposite: the half-way construction loses its axis. Turn half round first, then
        // make the small remaining turn from -a to b, which is well defined.
        Vector3 axis = Vec3::Normalized(Vec3::ProjectOnPlane(Vec3::Up, a));
        if (axis == Vec3::Zero) axis = Vec3::Normalized(Vec3::ProjectOnPlane(Vec3::Forward, a));
        Quaternion halfTurn = glm::angleAxis(Mathf::Pi, axis);
        Vector3 c = -a;
        Vector3 cross = glm::cross(c, b);
        Quaternion rest = Normalize(Quaternion(1.0f + glm::dot(c, b), cross));
        return Normalize(rest * halfTurn);
    }
    // (1 + cos, sin * axis) normalised is the half-angle form of the turn about a x b.
    Vector3 cross = glm::cross(a, b);
    return Normalize(Quaternion(1.0f + d, cross));
}

Quaternion Rotation::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 0.0f) return Normalize(to);
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quaternion Rotation::Inverse(const Quaternion& q) { return glm::inverse(q); }

Vector3 Rotation::Forward(const Quaternion& q) { return q * Vec3::Forward; }
Vector3 Rotation::Right(const Quaternion& q) { return q * Vec3::Right; }
Vector3 Rotation::Up(const Quaternion& q) { return q * Vec3::Up; }

}  // namespace engine
