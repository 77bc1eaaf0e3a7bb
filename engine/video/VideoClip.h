#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/data/MediaClip.h"

namespace engine {

// A film (intro, ending): a name and a length.
//   {"type": "VideoClip", "length": 2.5}          // optional "name"; the file's stem otherwise
class VideoClip : public MediaClip {
    PB_ASSET(VideoClip)
public:
    VideoClip() = default;
    VideoClip(std::string name, float length) : MediaClip(std::move(name), length) {}
    static std::shared_ptr<VideoClip> Make(std::string name, float length) {
        return std::make_shared<VideoClip>(std::move(name), length);
    }
};

}  // namespace engine
