#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/player/IFleeTargetSelection.h"

namespace DefaultNamespace {

// The level's escape points, offered to frightened enemies through the service registry.
class TargetFleeSelection : public engine::Behaviour, public IFleeTargetSelection {
    PB_COMPONENT(TargetFleeSelection)
public:
    std::vector<engine::Ref<engine::Transform>> targetsToFlee;

    // A random escape point ahead of `fleeingFrom` (larger z), else any escape point; none when the
    // level has none left.
    engine::Transform* GetFleeTarget(engine::Transform& fleeingFrom) override;

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace DefaultNamespace
