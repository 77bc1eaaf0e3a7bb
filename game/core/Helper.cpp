/*
 * Draws an independent offset per axis and adds it to the centre: centre 10 with extent 2 gives 8
 * to 12.
 */
#include "game/core/Helper.h"

#include "engine/math/Random.h"

namespace DefaultNamespace {

engine::Vector3 Helper::RandomPointInsideABox(const BoxBounds& bounds) {
    const engine::Vector3& e = bounds.extents;
    float x = engine::Random::Range(-e.x, e.x);
    float y = engine::Random::Range(-e.y, e.y);
    float z = engine::Random::Range(-e.z, e.z);
    return {bounds.center.x + x, bounds.center.y + y, bounds.center.z + z};
}

}  // namespace DefaultNamespace
