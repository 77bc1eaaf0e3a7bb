#pragma once

#include <memory>
#include <string>

#include "engine/data/Asset.h"

namespace engine {

// A film (intro, ending): headless builds only need its length.
//   {"type": "VideoClip", "length": 2.5}          // optional "name"; the file's stem otherwise
class VideoClip : public Asset {
    PB_ASSET(VideoClip)
public:
    VideoClip() = default;
    VideoClip(std::string name, float length);
    static std::shared_ptr<VideoClip> Make(std::string name, float length);

    void Describe(Fields& f) override;
    // Throws FieldError for a negative or non-finite length.
    void Load(const Json& document, LoadContext& ctx) override;

    float length() const { return length_; }
    void SetLength(float seconds);  // negative and non-finite read as 0

private:
    float length_ = 0.0f;
};

}  // namespace engine
