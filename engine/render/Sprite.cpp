/*
 * Reads a sprite's name and size, rejects unusable sizes and falls back to the file name when no
 * name is set.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <utility>

namespace engine {

PB_REGISTER_ASSET(Sprite)

Sprite::Sprite(std::string name, const Vector2& size) : size_(size) { SetName(std::move(name)); }

void Sprite::Describe(Fields& f) {
    f.Field("name", name_);
    f.Field("size", size_);
}

void Sprite::Load(const Json& document, LoadContext& ctx) {
    Asset::Load(document, ctx);
    auto bad = [](float v) { return !std::isfinite(v) || v < 0.0f; };
    if (bad(size_.x) || bad(size_.y)) throw FieldError("field \"size\": expected a size [width, height] of 0 or more");
    if (name_.empty()) {
        const std::string& p = path();
        size_t slash = p.find_last_of("/\\");
        std::string file = slash == std::string::npos ? p : p.substr(slash + 1);
        // Only the last extension is cut, so "ui/ammo.big.json" becomes "ammo.big"; a name without
        // a dot stays whole.
        name_ = file.substr(0, file.find_last_of('.'));
    }
}

}  // namespace engine
