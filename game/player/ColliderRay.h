#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

namespace engine {
class Fields;
}

namespace DefaultNamespace {

// A sphere swept forward from an object: the player's target sweep and each weapon's scan.
struct ColliderRay {
    engine::Ref<engine::Transform> origin;
    float upPosition = 0;         // lift of the start along world up
    float forwardSeparation = 0;  // push of the start along the origin's forward
    float distance = 0;
    float radius = 0;
    engine::LayerMask layerMask;

    // The start of the sweep; the origin itself when it is missing.
    engine::Vector3 GetFixedPosition() const;
    // The sweep's direction: the origin's forward, or zero when it has none.
    engine::Vector3 Direction() const;

    void Describe(engine::Fields& f);
};

}  // namespace DefaultNamespace
