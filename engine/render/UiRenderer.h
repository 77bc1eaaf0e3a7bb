#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/GlShader.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// Draws a UiDrawList over the scene with OpenGL 3.3 core: one draw call per batch, the glyph atlas
// as a coverage texture and each sprite's picture (content/sprites/<name>.png, read once) as a
// colour texture. Needs a current GL context from Init to destruction.
class UiRenderer {
public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    // Loads the font into the atlas; false with `error` naming the font file or the GL fault.
    bool Init(const std::string& fontFile, std::string& error);
    const GlyphAtlas& atlas() const { return atlas_; }
    // Whether the sprite's picture exists (looked for once per name; a broken file warns once).
    bool HasPicture(const std::string& sprite);
    void Draw(const UiDrawList& list, int width, int height);
    int drawCalls() const { return drawCalls_; }

private:
    GlyphAtlas atlas_;
    GlShader shader_;
    unsigned atlasTexture_ = 0;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    std::map<std::string, unsigned> pictures_;  // 0: none
    std::vector<float> scratch_;
    int drawCalls_ = 0;
};

}  // namespace engine
