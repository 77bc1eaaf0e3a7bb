#pragma once

#include "engine/math/MathTypes.h"
#include "game/core/BoxBounds.h"

namespace DefaultNamespace {

class Helper {
public:
    // A uniform point inside the box, faces included; x, then y, then z are drawn.
    // A collider's world bounds feed this once colliders exist (an overload taking the collider).
    static engine::Vector3 RandomPointInsideABox(const BoxBounds& bounds);
};

}  // namespace DefaultNamespace
