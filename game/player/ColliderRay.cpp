/*
 * Gives the start point and direction of a forward sweep. Both are worked out from the origin's
 * transform on each call, so they follow a moving object.
 */
#include "game/player/ColliderRay.h"

#include "engine/data/Fields.h"
#include "engine/math/Vec3.h"

namespace DefaultNamespace {

using engine::Vec3;
using engine::Vector3;

Vector3 ColliderRay::GetFixedPosition() const {
    engine::Transform* o = origin.Get();
    if (!o) return Vec3::Zero;
    // An origin at zero facing +z, with upPosition 1 and forwardSeparation 0.5, starts the sweep
    // at (0, 1, 0.5).
    return o->position() + Vec3::Up * upPosition + Direction() * forwardSeparation;
}

Vector3 ColliderRay::Direction() const {
    engine::Transform* o = origin.Get();
    return o ? Vec3::Normalized(o->forward()) : Vec3::Zero;
}

void ColliderRay::Describe(engine::Fields& f) {
    f.Field("origin", origin);
    f.Field("upPosition", upPosition);
    f.Field("forwardSeparation", forwardSeparation);
    f.Field("distance", distance);
    f.Field("radius", radius);
    f.Field("layerMask", layerMask);
}

}  // namespace DefaultNamespace
