#pragma once

#include <string>
#include <string_view>

namespace engine {

// What a layer of an AnimatorStateMachine is playing, as a copy that stays valid after the machine moves on.
struct AnimatorStateInfo {
    std::string name;
    int nameHash = 0;
    float length = 0.0f;          // authored clip seconds at speed 1
    float normalizedTime = 0.0f;  // 1 per play; its whole part counts finished loops
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

}  // namespace engine
