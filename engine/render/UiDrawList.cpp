/*
 * Turns the widgets of a screen into coloured, textured quads in a single pass over its draw
 * order. For each widget, Collect looks up the enabled UI components and appends their quads
 * through Builder, which opens a new batch whenever the texture changes. Within a widget the order
 * is image, slider, button, stick, then text, so later parts cover earlier ones and a label stays
 * on top of its button's shading. Without an atlas the list stays empty.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

namespace {

constexpr Color kButtonFace{0.15f, 0.15f, 0.18f, 0.55f};
constexpr Color kPressedShade{0.0f, 0.0f, 0.0f, 0.3f};
constexpr Color kUnreachableShade{0.5f, 0.5f, 0.5f, 0.45f};
constexpr Color kSliderTrack{0.1f, 0.1f, 0.1f, 0.7f};
constexpr Color kSliderFill{0.9f, 0.9f, 0.9f, 0.9f};
constexpr Color kStickBase{1.0f, 1.0f, 1.0f, 0.22f};
constexpr Color kStickHandle{1.0f, 1.0f, 1.0f, 0.6f};

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// A disabled component counts as absent, so a button whose Image is disabled gets the plain button
// face.
template <class T>
T* Enabled(GameObject& object) {
    T* t = object.GetComponent<T>();
    return t && t->enabled() ? t : nullptr;
}

class Builder {
public:
    explicit Builder(UiDrawList& list) : list_(list) {}

    // Only the last batch is ever extended, since joining an earlier one would change what covers
    // what. Rectangles, discs and glyphs all use the atlas: a box and its label share a batch, but
    // a picture between two boxes makes three. The returned reference holds only until another
    // batch is added.
    std::vector<GlyphAtlas::Quad>& Batch(const std::string& sprite) {
        if (list_.batches.empty() || list_.batches.back().sprite != sprite) list_.batches.push_back({sprite, {}});
        return list_.batches.back().quads;
    }
    void Rect(const GlyphAtlas& atlas, float x, float y, float w, float h, const Color& c) {
        if (w <= 0 || h <= 0 || c.a <= 0) return;
        // Plain colour samples the atlas's white area, which spares a texture change between boxes
        // and text.
        const auto uv = atlas.white();
        Batch("").push_back({x, y, x + w, y + h, uv.u0, uv.v0, uv.u1, uv.v1, c});
    }
    void Disc(const GlyphAtlas& atlas, Vector2 centre, float radius, const Color& c) {
        if (radius <= 0 || c.a <= 0) return;
        const auto uv = atlas.disc();
        Batch("").push_back({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, uv.u0, uv.v0,
                             uv.u1, uv.v1, c});
    }

private:
    UiDrawList& list_;
};

void AddText(Builder& b, const GlyphAtlas& atlas, const Text& text, const ScreenRect& r, float alpha) {
    const Color base = Faded(text.color(), alpha);
    if (base.a <= 0) return;
    std::vector<std::string> lines;
    std::stringstream in(text.text());
    // An empty line in the middle keeps its place, while a final newline adds no line: "a\n\nb"
    // gives three lines, "a\n" one.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.empty()) return;
    const float size = static_cast<float>(text.fontSize());
    // With an ascent of 16 and a descent of 4 the line height is 22. Two lines in a rectangle 100
    // high at y = 0 then start at 50 - 22 = 28, with the first baseline at 44.
    const float lineHeight = (atlas.Ascent(size) + atlas.Descent(size)) * 1.1f;
    // Centred in the rectangle, as labels on buttons and counters sit.
    float baseline = r.y + 0.5f * r.height - 0.5f * lineHeight * static_cast<float>(lines.size()) + atlas.Ascent(size);
    for (const std::string& line : lines) {
        std::vector<RichText::Run> runs = RichText::Parse(line, base, size);
        // The base colour was faded above, so runs that still have it must not be faded twice; a
        // run in another colour is faded here.
        for (RichText::Run& run : runs) run.color.a *= run.color == base ? 1.0f : alpha;
        const float width = atlas.Width(runs);
        atlas.Layout(runs, r.x + 0.5f * (r.width - width), baseline, &b.Batch(""));
        baseline += lineHeight;
    }
}

}  // namespace

size_t UiDrawList::quadCount() const {
    size_t n = 0;
    for (const Batch& b : batches) n += b.quads.size();
    return n;
}

UiDrawList UiDrawList::Collect(const UiScreen& screen, const Sources& sources) {
    UiDrawList list;
    if (!sources.atlas) return list;
    const GlyphAtlas& atlas = *sources.atlas;
    Builder b(list);
    for (const UiScreen::Widget& w : screen.DrawOrder()) {
        GameObject& o = *w.object;
        const ScreenRect& r = w.rect;
        const float alpha = CanvasGroup::AlphaAt(o);
        if (alpha <= 0.0f) continue;
        Image* image = Enabled<Image>(o);
        if (image) {
            const float fill = image->fillAmount();
            const Color c = Faded(image->color(), alpha);
            const auto& sprite = image->sprite();
            // The fill cuts the picture instead of squeezing it, as width and right texture edge
            // shrink together: 200 pixels at a fill of 0.25 show the left quarter in 50 pixels. An
            // unset hasPicture also leads to the colour rectangle.
            if (sprite && sources.hasPicture && sources.hasPicture(sprite->name())) {
                if (c.a > 0 && fill > 0)
                    b.Batch(sprite->name()).push_back({r.x, r.y, r.x + r.width * fill, r.y + r.height, 0, 0, fill, 1, c});
            } else {
                b.Rect(atlas, r.x, r.y, r.width * fill, r.height, c);
            }
        }
        if (Slider* slider = Enabled<Slider>(o)) {
            b.Rect(atlas, r.x, r.y, r.width, r.height, Faded(kSliderTrack, alpha));
            b.Rect(atlas, r.x, r.y, r.width * slider->normalizedValue(), r.height, Faded(kSliderFill, alpha));
        }
        if (Button* button = Enabled<Button>(o)) {
            if (!image) b.Rect(atlas, r.x, r.y, r.width, r.height, Faded(kButtonFace, alpha));
            // Pressed wins over unreachable, so the two shades are never laid over each other.
            if (button->isPressed()) b.Rect(atlas, r.x, r.y, r.width, r.height, Faded(kPressedShade, alpha));
            else if (!button->IsReachable()) b.Rect(atlas, r.x, r.y, r.width, r.height, Faded(kUnreachableShade, alpha));
        }
        if (VirtualJoystick* stick = Enabled<VirtualJoystick>(o)) {
            // The handle's offset and radius, 0.55 and 0.45 of the base's, add up to 1, so at a
            // direction of length 1 it just touches the rim. A 300 by 200 rectangle gives a base
            // of 90, an offset of 49.5 and a handle of 40.5.
            const float radius = std::min(90.0f, 0.5f * std::min(r.width, r.height));
            auto moved = sources.stickBase.find(&o);
            const Vector2 centre = moved != sources.stickBase.end() ? moved->second : r.center();
            b.Disc(atlas, centre, radius, Faded(kStickBase, alpha));
            const Vector2 d = stick->direction();
            // Y is negated because the stick's up is positive while screen y grows downwards.
            b.Disc(atlas, centre + Vector2(d.x, -d.y) * (0.55f * radius), 0.45f * radius, Faded(kStickHandle, alpha));
        }
        if (Text* text = Enabled<Text>(o)) AddText(b, atlas, *text, r, alpha);
    }
    return list;
}

}  // namespace engine
