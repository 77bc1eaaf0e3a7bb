#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/data/MediaClip.h"

namespace engine {

// An animation clip as a scene refers to it: a name and a length in seconds (a cinematic waits for
// the length of its clips).
//   {"type": "AnimationClip", "length": 2.5}          // optional "name"; the file's stem otherwise
class AnimationClip : public MediaClip {
    PB_ASSET(AnimationClip)
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length) : MediaClip(std::move(name), length) {}
    static std::shared_ptr<AnimationClip> Make(std::string name, float length) {
        return std::make_shared<AnimationClip>(std::move(name), length);
    }
};

}  // namespace engine
