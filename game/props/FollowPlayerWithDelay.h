#pragma once

#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/routines/Routine.h"

// A figure that trails the player along z, delay seconds behind each of its moves, facing the
// side the player is on; it is gone once it reaches destructionPointZ.
class FollowPlayerWithDelay : public engine::Behaviour {
    PB_COMPONENT(FollowPlayerWithDelay)
public:
    engine::Ref<engine::Transform> player;
    float followSpeed = 2;  // authored but used by no rule
    float delay = 0.5f;
    engine::Ref<engine::Animation> animationController;
    std::string runAnimationName = "Run";
    std::string idleAnimationName = "Idle";
    float destructionPointZ = 10;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Seguir();
    void PlayClip(const std::string& clip);

    engine::Vector3 targetPosition_{0, 0, 0};
};
