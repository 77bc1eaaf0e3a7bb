#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace BonusLevel {

// The places the farm's chickens flee to and new chickens start at: the children of pointParent.
class ChickensPointsBL : public engine::Behaviour {
    PB_COMPONENT(ChickensPointsBL)
public:
    engine::Ref<engine::Transform> pointParent;
    engine::Ref<engine::Transform> player;

    // Points closer than this to the character are no place to flee to.
    static constexpr float kMinFleeDistance = 6;

    void Describe(engine::Fields& f) override;
    void Awake() override;

    // One of the two nearest points more than 6 m from the character, at random. With none that
    // far, the farthest point; none only when there are no points at all.
    engine::Transform* GetNewPoint() const;
    // A random start for a new chicken; the last child (by the coop) is never one.
    engine::Transform* GetNewPoint2() const;

    const std::vector<engine::Ref<engine::Transform>>& points() const { return points_; }

private:
    std::vector<engine::Ref<engine::Transform>> points_;
    int pointsLength = 0;
};

// The flight choice shared by the chase and the herding puzzle: of `points`, those more than
// `minDistance` (horizontally) from `from`, nearest first, the first two, one of them at random;
// the farthest point when none is that far; -1 for no points.
int PickFleePoint(const std::vector<engine::Transform*>& points, const engine::Vector3& from, float minDistance);

}  // namespace BonusLevel
