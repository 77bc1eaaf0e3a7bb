#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

// Closes in on the player down to maxDistance, never nearer, holds its place while the player's
// dive roll plays, and always turns toward the player. playerTransform is the character's model,
// the object with its animator; without an animator there the player is taken as never rolling.
class FollowPlayer : public engine::Behaviour {
    PB_COMPONENT(FollowPlayer)
public:
    static constexpr const char* kRollState = "BK_Dive_Roll 0";

    engine::Ref<engine::Transform> playerTransform;
    float followSpeed = 5;
    float rotationSpeed = 5;
    float maxDistance = 10;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Update() override;

private:
    bool PlayerRolls(const engine::Transform& player) const;

    bool reportedMissing_ = false;
};
