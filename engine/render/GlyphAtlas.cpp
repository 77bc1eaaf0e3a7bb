/*
 * Bakes a font's glyphs, a white block and a disc into one coverage texture, then lays text out as
 * quads that sample it. Load comes first, since it fills the glyph table that Layout indexes;
 * until then Layout returns 0 and adds nothing. Layout decodes each character through
 * NextCodepoint, looks it up and moves the pen along. With a null quad list it only measures.
 */
#include "engine/render/GlyphAtlas.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace engine {

namespace {

constexpr int kFirstAscii = 32, kAsciiCount = 95;    // ' '..'~'
constexpr int kFirstLatin = 160, kLatinCount = 96;   // no-break space..'ÿ'
// Made up of four rows of gap, the disc's 64 and four spare rows; glyph packing stops above them,
// at row 440.
constexpr int kReserved = 72;                         // rows at the bottom: white block and disc
constexpr int kDisc = 64;

// Decodes one UTF-8 character at s[i], moving i past it; malformed bytes read as '?'.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    // The lead byte's top bits tell how many bytes follow; a stray continuation byte, or 0xF8 and
    // above, gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The added 1 lets a one-byte character at the very end pass, while a longer one must fit
    // whole. Bad input moves i by one byte only, so decoding picks up again at the next byte.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return '?';
    }
    // The mask keeps the lead byte's payload bits. For 'é', bytes C3 A9, it leaves 3, and (3 << 6)
    // | 0x29 makes 0xE9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

bool GlyphAtlas::Load(const std::string& fontFile, std::string& error) {
    std::ifstream in(fontFile, std::ios::binary);
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
        error = fontFile + ": " + (font.empty() ? "cannot be read" : "not a TrueType font");
        return false;
    }
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    packed_.assign(sizeof(stbtt_packedchar) * (kAsciiCount + kLatinCount), 0);
    auto* chars = reinterpret_cast<stbtt_packedchar*>(packed_.data());
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels_.data(), kWidth, kHeight - kReserved, kWidth, 1, nullptr)) {
        error = fontFile + ": the glyph atlas cannot be set up";
        return false;
    }
    stbtt_pack_range ranges[2] = {};
    ranges[0] = {kBakePixels, kFirstAscii, nullptr, kAsciiCount, chars, 0, 0};
    // The Latin glyphs follow the ASCII ones in the same table, so Layout finds 'é' (233) at 95 +
    // 73 = 168.
    ranges[1] = {kBakePixels, kFirstLatin, nullptr, kLatinCount, chars + kAsciiCount, 0, 0};
    const int ok = stbtt_PackFontRanges(&pack, font.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!ok) {
        error = fontFile + ": its glyphs do not fit the atlas";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    // Stored as a fraction of the text size, so Ascent and Descent need only multiply. The font's
    // descent is normally negative, hence the change of sign.
    ascent_ = static_cast<float>(ascent) * scale / kBakePixels;
    descent_ = static_cast<float>(-descent) * scale / kBakePixels;

    // The white block and the disc below the glyphs.
    const int top = kHeight - kReserved + 4;
    for (int y = top; y < top + 4; ++y)
        for (int x = 0; x < 4; ++x) pixels_[static_cast<size_t>(y) * kWidth + x] = 255;
    // Inset to texel centres inside the 4 by 4 block, so linear filtering does not blend in the
    // empty texels around it.
    white_ = {1.5f / kWidth, (top + 1.5f) / kHeight, 2.5f / kWidth, (top + 2.5f) / kHeight};
    const int left = 8;
    for (int y = 0; y < kDisc; ++y) {
        for (int x = 0; x < kDisc; ++x) {
            const float dx = (x + 0.5f) - kDisc * 0.5f, dy = (y + 0.5f) - kDisc * 0.5f;
            const float edge = kDisc * 0.5f - std::sqrt(dx * dx + dy * dy);  // pixels inside the rim
            // Coverage ramps over the last pixel: 0.25 inside the rim is stored as 64, and the
            // square's corners as 0.
            const float cover = edge >= 1.0f ? 1.0f : edge <= 0.0f ? 0.0f : edge;
            pixels_[static_cast<size_t>(top + y) * kWidth + left + x] = static_cast<uint8_t>(std::lround(cover * 255));
        }
    }
    disc_ = {static_cast<float>(left) / kWidth, static_cast<float>(top) / kHeight,
             static_cast<float>(left + kDisc) / kWidth, static_cast<float>(top + kDisc) / kHeight};
    return true;
}

float GlyphAtlas::Layout(const std::vector<RichText::Run>& runs, float x, float baseline, std::vector<Quad>* out) const {
    if (packed_.empty()) return 0.0f;
    const auto* chars = reinterpret_cast<const stbtt_packedchar*>(packed_.data());
    const float start = x;
    for (const RichText::Run& run : runs) {
        const float scale = run.size / kBakePixels;
        for (size_t i = 0; i < run.text.size();) {
            uint32_t cp = NextCodepoint(run.text, i);
            int index;
            if (cp >= kFirstAscii && cp < kFirstAscii + kAsciiCount) index = static_cast<int>(cp - kFirstAscii);
            else if (cp >= kFirstLatin && cp < kFirstLatin + kLatinCount) index = kAsciiCount + static_cast<int>(cp - kFirstLatin);
            else index = '?' - kFirstAscii;
            const stbtt_packedchar& g = chars[index];
            if (out) {
                Quad q;
                q.x0 = x + g.xoff * scale;
                q.y0 = baseline + g.yoff * scale;
                q.x1 = x + g.xoff2 * scale;
                q.y1 = baseline + g.yoff2 * scale;
                q.u0 = g.x0 / static_cast<float>(kWidth);
                q.v0 = g.y0 / static_cast<float>(kHeight);
                q.u1 = g.x1 / static_cast<float>(kWidth);
                q.v1 = g.y1 / static_cast<float>(kHeight);
                q.color = run.color;
                // A glyph without pixels, such as a space, adds no quad but still advances the
                // pen.
                if (g.x1 > g.x0) out->push_back(q);
            }
            x += g.xadvance * scale;
        }
    }
    return x - start;
}

}  // namespace engine
