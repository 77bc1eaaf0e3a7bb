/*
 * Adds geometry on top of GLM vectors: distances, interpolation, a damped follow, angles,
 * projections and reflection. The functions keep no state of their own; only the damped follow
 * writes back to its caller, through the velocity that has to be handed in again on the next step.
 * The clamped interpolations limit t and pass on to their unclamped twins, and code that needs a
 * direction first checks the length against MinNormalizeLength.
 */
#include "engine/math/Vec3.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {
// Some vector at right angles to the unit vector v (for antiparallel directions, where the
// plane of turning is not defined by the two vectors themselves).
Vector3 AnyPerpendicular(const Vector3& v) {
    // The cross product shrinks toward zero when its inputs line up, so Right takes over once v is
    // nearly vertical.
    Vector3 axis = std::fabs(v.y) < 0.99f ? Vec3::Up : Vec3::Right;
    return glm::normalize(glm::cross(axis, v));
}
}  // namespace

float Vec3::Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Vec3::SqrDistance(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    return glm::dot(d, d);
}

bool Vec3::Equal(const Vector3& a, const Vector3& b) { return SqrDistance(a, b) < 1e-10f; }

Vector3 Vec3::Normalized(const Vector3& v) {
    float len = glm::length(v);
    // The negated test also catches a NaN length, which a plain `len <= MinNormalizeLength` would
    // let through.
    if (!(len > MinNormalizeLength)) return Zero;
    return v / len;
}

Vector3 Vec3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vec3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Vec3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters for a negative maxDelta, where the first test fails and the division
    // below would be by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d * (maxDelta / dist);
}

Vector3 Vec3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                         float deltaTime, float maxSpeed) {
    smoothTime = std::fmax(Mathf::MinSmoothTime, smoothTime);
    deltaTime = std::fmax(0.0f, deltaTime);
    maxSpeed = std::fmax(0.0f, maxSpeed);

    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715 = 0.368. It stays within 0..1
    // for every x >= 0, so a long frame cannot make the motion unstable.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 goal = target;
    // Limits speed by limiting the gap: maxSpeed 10 and smoothTime 0.3 let at most 3 units count,
    // and a farther target is replaced by a nearer one on the same line.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 limitedTarget = current - change;

    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;

    // Passing the goal would make the follower swing around it; stop on it instead.
    if (glm::dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        velocity = Zero;
    }
    return output;
}

Vector3 Vec3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vec3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float lenA = glm::length(a);
    float lenB = glm::length(b);
    if (!(lenA > MinNormalizeLength) || !(lenB > MinNormalizeLength)) return LerpUnclamped(a, b, t);

    Vector3 ua = a / lenA;
    Vector3 ub = b / lenB;
    float cosAngle = Mathf::Clamp(glm::dot(ua, ub), -1.0f, 1.0f);
    float length = Mathf::LerpUnclamped(lenA, lenB, t);

    // In-plane unit vector at right angles to ua, pointing toward ub.
    Vector3 side = ub - ua * cosAngle;
    float sideLen = glm::length(side);
    // sideLen is the sine of the angle, near zero for both parallel and opposite directions; the
    // sign of the cosine tells the two apart.
    if (sideLen < 1e-6f) {
        if (cosAngle > 0.0f) return Normalized(LerpUnclamped(ua, ub, t)) * length;
        side = AnyPerpendicular(ua);
    } else {
        side /= sideLen;
    }
    // Lengths 1 and 3 at 90 degrees with t = 0.5 give a vector turned 45 degrees with length 2.
    float angle = std::acos(cosAngle) * t;
    return (ua * std::cos(angle) + side * std::sin(angle)) * length;
}

Vector3 Vec3::Horizontal(const Vector3& v) { return {v.x, 0.0f, v.z}; }

float Vec3::HorizontalDistance(const Vector3& a, const Vector3& b) { return glm::length(Horizontal(a - b)); }

Vector3 Vec3::ClampMagnitude(const Vector3& v, float maxLength) {
    maxLength = std::fmax(0.0f, maxLength);
    float sqr = glm::dot(v, v);
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

float Vec3::Angle(const Vector3& a, const Vector3& b) {
    if (!(glm::length(a) > MinNormalizeLength) || !(glm::length(b) > MinNormalizeLength)) return 0.0f;
    // atan2 of |cross| and dot keeps small angles precise where acos would not.
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * Mathf::Rad2Deg;
}

Vector3 Vec3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = glm::dot(onNormal, onNormal);
    if (sqr < MinNormalizeLength * MinNormalizeLength) return Zero;
    return onNormal * (glm::dot(v, onNormal) / sqr);
}

Vector3 Vec3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vec3::Reflect(const Vector3& direction, const Vector3& normal) {
    Vector3 n = Normalized(normal);
    return direction - 2.0f * glm::dot(direction, n) * n;
}

}  // namespace engine
