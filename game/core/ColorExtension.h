#pragma once

#include <string>

#include "engine/math/MathTypes.h"

namespace ColorExtension {

// "#RRGGBB" for rich-text colour marks: each channel clamped to 0..1 and scaled to 0..255; no alpha.
std::string ToRichColor(const engine::Color& color);

}  // namespace ColorExtension
