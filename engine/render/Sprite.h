#pragma once

#include <memory>
#include <string>

#include "engine/data/Asset.h"
#include "engine/math/MathTypes.h"

namespace engine {

// A picture for UI images (a loading picture, a weapon icon): its name and size in pixels.
//   {"type": "Sprite", "size": [256, 128]}      // optional "name"; the file's stem otherwise
class Sprite : public Asset {
    PB_ASSET(Sprite)
public:
    Sprite() = default;
    Sprite(std::string name, const Vector2& size);

    void Describe(Fields& f) override;
    // Throws FieldError for a negative or non-finite size.
    void Load(const Json& document, LoadContext& ctx) override;

    Vector2 size() const { return size_; }

private:
    Vector2 size_{0.0f, 0.0f};
};

}  // namespace engine
