#pragma once

#include <string>

#include "engine/data/Asset.h"

namespace engine {

// What sounds and films share: a name and a length in seconds. Headless builds play nothing, so
// the length is all the engine needs of either.
//   {"type": "AudioClip", "length": 1.2}          // optional "name"; the file's stem otherwise
class MediaClip : public Asset {
public:
    void Describe(Fields& f) override;
    // Throws FieldError for a negative or non-finite length.
    void Load(const Json& document, LoadContext& ctx) override;

    float length() const { return length_; }
    void SetLength(float seconds);  // negative and non-finite read as 0

protected:
    MediaClip() = default;
    MediaClip(std::string name, float length);

private:
    float length_ = 0.0f;
};

}  // namespace engine
