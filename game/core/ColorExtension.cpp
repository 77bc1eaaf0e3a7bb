/*
 * Forms a rich-text colour by putting a number sign before the engine's hex digits.
 */
#include "game/core/ColorExtension.h"

#include "engine/math/Format.h"

namespace ColorExtension {

std::string ToRichColor(const engine::Color& color) { return "#" + engine::Format::HexColor(color); }

}  // namespace ColorExtension
