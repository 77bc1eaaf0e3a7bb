#include "engine/math/Format.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// True when |value| * 10^decimals ends in exactly .5, i.e. |value| = odd * 2^-(decimals + 1).
// Only then does printf's ties-to-even differ from rounding half away from zero.
bool IsExactTie(double value, int decimals) {
    int exponent = 0;
    double mantissa = std::frexp(std::fabs(value), &exponent);  // value = mantissa * 2^exponent
    if (mantissa == 0.0) return false;
    // Make the mantissa an odd integer, tracking the power of two.
    auto bits = static_cast<unsigned long long>(std::ldexp(mantissa, 53));
    exponent -= 53;
    while ((bits & 1ull) == 0) {
        bits >>= 1;
        ++exponent;
    }
    return exponent == -(decimals + 1);
}

}  // namespace

std::string Format::F0(double value) { return Fixed(value, 0); }

std::string Format::Fixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    decimals = std::clamp(decimals, 0, 100);

    // One step further from zero puts an exact tie past the half, so printf rounds it away from zero;
    // the step (at most 2^-(decimals+1)) is far too small to reach the next rounding boundary.
    if (IsExactTie(value, decimals)) value = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);

    // The longest text is a sign, 309 integer digits, the point and 100 decimals.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;

    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string Format::General(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";
    char buffer[64];
    const float magnitude = std::fabs(value);
    if (magnitude >= 1e-5f && magnitude < 1e15f) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        if (ec == std::errc()) return std::string(buffer, end);
    }
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc()) return Fixed(value, 0);
    // "1e+20" -> "1E+20", with the exponent written with at least two digits as the game's texts have it.
    std::string text(buffer, end);
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    char sign = text[e + 1];
    std::string digits = text.substr(e + 2);
    if (digits.size() < 2) digits.insert(0, "0");
    return mantissa + "E" + sign + digits;
}

std::string Format::Bool(bool value) { return value ? "True" : "False"; }

std::string Format::HexColor(const Color& color) {
    auto channel = [](float c) { return static_cast<int>(std::lround(Mathf::Clamp01(c) * 255.0f)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return buffer;
}

}  // namespace engine
