/*
 * Keeps a clip's name and length valid: a bad length in a document makes Load throw, while one set
 * from code becomes 0, and a clip loaded without a name takes the stem of its file.
 */
#include "engine/data/MediaClip.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {
// "assets/audio/die.json" names the clip "die".
std::string StemOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    // A leading dot does not start an extension: ".json" stays whole, while "die.old.json" gives
    // "die.old".
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}
}  // namespace

MediaClip::MediaClip(std::string name, float length) {
    SetName(std::move(name));
    SetLength(length);
}

void MediaClip::Describe(Fields& f) {
    f.Field("name", name_);
    f.Field("length", length_);
}

void MediaClip::Load(const Json& document, LoadContext& ctx) {
    Asset::Load(document, ctx);
    if (!std::isfinite(length_) || length_ < 0.0f)
        throw FieldError("field \"length\": expected a length in seconds, 0 or more");
    if (name_.empty()) name_ = StemOf(path());
}

void MediaClip::SetLength(float seconds) { length_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

}  // namespace engine
