#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "game/player/ISelectable.h"

namespace DefaultNamespace {

class IDamagable;

// The current target as the sweep found it. Copied wherever it goes; its references are weak, so a
// copy held past the target's destruction reads as none instead of dangling.
struct TargetData {
    bool hasData = false;
    engine::Ref<engine::Transform> transform;
    engine::Vector3 hitPoint{0, 0, 0};
    engine::Ref<IDamagable> damagable;
    engine::Ref<ISelectable> selectable;

    // A record that still names an object of the world: every user of a target asks this first,
    // since the object may have been destroyed since the last sweep.
    bool IsLive() const { return hasData && transform.Get() != nullptr; }
};

}  // namespace DefaultNamespace
