#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

class GameObject;
class UiScreen;

// The UI of one frame as textured quads, in the screen's draw order (canvases by sort order, their
// widgets depth first): images as colour rectangles or their sprite's picture, filled to their
// fill amount; labels in the glyph atlas with their colour markup; slider bars; buttons shaded while
// pressed or out of reach; on-screen sticks as a base and a handle. Canvas-group alpha fades all of
// it. Consecutive quads of one texture make one batch, so a HUD is a handful of draw calls.
struct UiDrawList {
    struct Batch {
        std::string sprite;  // empty: the glyph atlas; else the sprite whose picture is the texture
        std::vector<GlyphAtlas::Quad> quads;
    };
    std::vector<Batch> batches;

    // `hasPicture` says whether a sprite's picture can be drawn (else its image is a colour
    // rectangle). `stickBase` gives where a stick's base is drawn when a finger moved it there.
    struct Sources {
        const GlyphAtlas* atlas = nullptr;
        std::function<bool(const std::string& sprite)> hasPicture;
        std::map<const GameObject*, Vector2> stickBase;
    };
    static UiDrawList Collect(const UiScreen& screen, const Sources& sources);

    size_t quadCount() const;
};

}  // namespace engine
