#pragma once

namespace engine {
class Transform;
}

namespace DefaultNamespace {

// Where a frightened enemy runs to: one of the level's escape points.
class IFleeTargetSelection {
public:
    virtual ~IFleeTargetSelection() = default;
    // None when the level has no escape point.
    virtual engine::Transform* GetFleeTarget(engine::Transform& fleeingFrom) = 0;
};

}  // namespace DefaultNamespace
