#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

// A label's rich-text markup, read for drawing: <color=red>, <color=#RRGGBB> or <color=#RRGGBBAA>
// ... </color> and <size=N> ... </size> nest; <b> and <i> are dropped (one face is drawn). A tag
// that is not one of these, or is not closed by '>', is drawn as written, as is a colour that is
// not understood (its text keeps the colour around it).
struct RichText {
    struct Run {
        std::string text;  // UTF-8
        Color color;
        float size = 0.0f;  // pixels
        bool operator==(const Run&) const = default;
    };

    static std::vector<Run> Parse(std::string_view text, const Color& color, float size);
    // "red", "#FF000080"; false for anything else.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
