#pragma once

#include <optional>
#include <string>

#include "engine/animation/AnimatorController.h"

namespace engine {

// One animation event reached during AnimatorStateMachine::Update; the Animator turns it into a call of
// `method` on the scripts of its object.
struct AnimationEventCall {
    std::string method;
    std::optional<AnimatorController::EventArg> arg;  // std::variant<int, float, std::string>
    int layer = 0;
    std::string state;
};

}  // namespace engine
