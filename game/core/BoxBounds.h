#pragma once

#include "engine/math/MathTypes.h"

namespace DefaultNamespace {

// An axis-aligned box in world space: its centre and half-size.
struct BoxBounds {
    engine::Vector3 center{0, 0, 0};
    engine::Vector3 extents{0, 0, 0};
};

}  // namespace DefaultNamespace
