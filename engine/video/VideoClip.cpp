#include "engine/video/VideoClip.h"

#include <cmath>
#include <utility>

namespace engine {

PB_REGISTER_ASSET(VideoClip)

VideoClip::VideoClip(std::string name, float length) {
    SetName(std::move(name));
    SetLength(length);
}

std::shared_ptr<VideoClip> VideoClip::Make(std::string name, float length) {
    return std::make_shared<VideoClip>(std::move(name), length);
}

void VideoClip::Describe(Fields& f) {
    f.Field("name", name_);
    f.Field("length", length_);
}

void VideoClip::Load(const Json& document, LoadContext& ctx) {
    Asset::Load(document, ctx);
    if (!std::isfinite(length_) || length_ < 0.0f)
        throw FieldError("field \"length\": expected a length in seconds, 0 or more");
    if (name_.empty()) {
        const std::string& p = path();
        size_t slash = p.find_last_of("/\\");
        std::string file = slash == std::string::npos ? p : p.substr(slash + 1);
        name_ = file.substr(0, file.find_last_of('.'));
    }
}

void VideoClip::SetLength(float seconds) { length_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

}  // namespace engine
