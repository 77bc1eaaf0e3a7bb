#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/data/MediaClip.h"

namespace engine {

// A sound: a name and a length.
//   {"type": "AudioClip", "length": 2.5}          // optional "name"; the file's stem otherwise
class AudioClip : public MediaClip {
    PB_ASSET(AudioClip)
public:
    AudioClip() = default;
    AudioClip(std::string name, float length) : MediaClip(std::move(name), length) {}
    static std::shared_ptr<AudioClip> Make(std::string name, float length) {
        return std::make_shared<AudioClip>(std::move(name), length);
    }
};

}  // namespace engine
