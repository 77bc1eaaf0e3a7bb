#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/RichText.h"

namespace engine {

// One coverage texture for all the UI's flat drawing: the glyphs of a TrueType font baked once
// (printable ASCII and Latin-1, so Spanish text shows its accents), a white block for filled
// rectangles, and a soft-edged disc for the joysticks. Text of any size is drawn from the one bake,
// scaled. Positions are in pixels with y down, as the UI lays out its rectangles.
class GlyphAtlas {
public:
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 512;
    static constexpr float kBakePixels = 32.0f;

    struct Quad {
        float x0, y0, x1, y1;  // pixels
        float u0, v0, u1, v1;  // texture
        Color color;
    };
    struct UvRect {
        float u0, v0, u1, v1;
    };

    // False with `error` naming the file when it is missing or not a font.
    bool Load(const std::string& fontFile, std::string& error);

    // Appends the quads of `runs` written from the pen position (x, baseline); returns the width.
    // Characters the atlas lacks are drawn as '?'.
    float Layout(const std::vector<RichText::Run>& runs, float x, float baseline, std::vector<Quad>* out) const;
    float Width(const std::vector<RichText::Run>& runs) const { return Layout(runs, 0, 0, nullptr); }
    // Distance from the baseline up to the top of the tallest letters, and down below it.
    float Ascent(float size) const { return ascent_ * size; }
    float Descent(float size) const { return descent_ * size; }

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    UvRect white() const { return white_; }
    UvRect disc() const { return disc_; }

private:
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> packed_;  // stbtt_packedchar per range
    float ascent_ = 0.8f;
    float descent_ = 0.2f;
    UvRect white_{};
    UvRect disc_{};
};

}  // namespace engine
