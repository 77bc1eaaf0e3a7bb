#pragma once

#include <memory>
#include <string>

#include "engine/data/Asset.h"

namespace engine {

// A sound: its name and length. Headless builds play nothing, so the length is all the engine needs.
//   {"type": "AudioClip", "length": 1.2}          // optional "name"; the file's stem otherwise
class AudioClip : public Asset {
    PB_ASSET(AudioClip)
public:
    AudioClip() = default;
    AudioClip(std::string name, float length);
    static std::shared_ptr<AudioClip> Make(std::string name, float length);

    void Describe(Fields& f) override;
    // Throws FieldError for a negative or non-finite length.
    void Load(const Json& document, LoadContext& ctx) override;

    float length() const { return length_; }
    void SetLength(float seconds);  // negative and non-finite read as 0

private:
    float length_ = 0.0f;
};

}  // namespace engine
