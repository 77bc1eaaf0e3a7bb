#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

// Drawn toward the player while within detectionDistance. The pull is applied in the object's own
// axes, so a turned object drifts off to the side.
class AtractionObject : public engine::Behaviour {
    PB_COMPONENT(AtractionObject)
public:
    std::string playerTag = "Player";
    float detectionDistance = 10;
    float moveSpeed = 5;

    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    bool isFollowing() const { return isFollowing_; }

private:
    engine::Ref<engine::Transform> playerTransform_;
    bool isFollowing_ = false;
};
