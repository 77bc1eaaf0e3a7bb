#pragma once

#include <string>

#include "engine/math/MathTypes.h"

namespace engine {

// Number and value texts shown to the player. Rounding is half away from zero on the value as
// stored (2.5 gives "3", -2.5 gives "-3"), never the ties-to-even of printf, and a result that
// rounds to zero never shows a minus sign.
class Format {
public:
    // No decimals: 37.6 gives "38", 12.5 gives "13", -0.4 gives "0".
    static std::string F0(double value);
    // A fixed number of decimals (negative counts as 0, more than 100 as 100): Fixed(0.125, 2) is "0.13".
    // NaN and infinities read "NaN", "Infinity" and "-Infinity".
    static std::string Fixed(double value, int decimals);
    // The general format of a life or a score: the fewest digits that read back as the same float,
    // no fixed number of decimals, so 500 is "500" and 37.5 is "37.5"; very large or very small
    // values in exponent form ("1E+20", "1E-07"). NaN and infinities as for Fixed.
    static std::string General(float value);
    static std::string Bool(bool value);
    // "RRGGBB": six upper-case hex digits of r, g, b, each clamped to 0..1 and scaled to 0..255
    // with rounding; alpha is not written.
    static std::string HexColor(const Color& color);
};

}  // namespace engine
