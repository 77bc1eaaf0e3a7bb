#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlShader.h"

namespace engine {

// Draws a DrawList with OpenGL 3.3 core: the shapes instanced, one draw call per mesh kind, lit by
// one directional light with ambient light and optional linear fog; outlines as slightly inflated
// copies masked by the stencil so only their rims show; lines and particles as one batch of
// camera-facing triangles. Needs a current GL context from Init to destruction.
class SceneRenderer {
public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    bool Init(std::string& error);
    // Clears the viewport to the scene's background and draws.
    void Draw(const DrawList& list, const SceneView& view, int width, int height);
    // Draw calls made by the last Draw.
    int drawCalls() const { return drawCalls_; }

private:
    struct Mesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        int vertices = 0;
    };
    void DrawShapes(const std::vector<const ShapeInstance*>& shapes, float inflate, bool lit);
    void DrawFlat(const DrawList& list, const SceneView& view);

    GlShader shapeShader_;
    GlShader flatShader_;
    Mesh meshes_[4];
    unsigned instanceVbo_ = 0;
    unsigned flatVao_ = 0;
    unsigned flatVbo_ = 0;
    int drawCalls_ = 0;
    std::vector<float> scratch_;
};

}  // namespace engine
