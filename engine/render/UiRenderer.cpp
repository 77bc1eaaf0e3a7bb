/*
 * Uploads the glyph atlas and sprite pictures as textures and draws UI batches with one shader and
 * one streamed vertex buffer. Init must succeed before Draw, since it makes the program, the atlas
 * texture and the vertex layout. Draw expands each batch into triangles in scratch_, uploads them
 * and issues one call, fetching pictures through HasPicture, which loads them on first use. Draw
 * sets the blend, depth, stencil and cull state it needs and does not restore it.
 */
#include "engine/render/UiRenderer.h"

#include <filesystem>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/data/ContentPath.h"
#include "engine/render/Picture.h"

namespace engine {

namespace {

// Must match both the attribute offsets in Init and the values pushed for each vertex in Draw.
constexpr int kVertexFloats = 8;  // x, y, u, v, r, g, b, a

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// With uCoverage at 1 the red channel scales only the alpha: a coverage of 0.5 on a colour alpha
// of 0.8 gives 0.4. Otherwise the texture's own colour is tinted by the vertex colour.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

unsigned MakeTexture(int width, int height, GLenum format, const void* pixels) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. The default alignment of 4 would misread one-byte-per-pixel rows
    // whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

UiRenderer::~UiRenderer() {
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    for (auto& [name, id] : pictures_)
        if (id) glDeleteTextures(1, &id);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool UiRenderer::Init(const std::string& fontFile, std::string& error) {
    // The atlas has to be loaded before its pixels are uploaded below.
    if (!atlas_.Load(fontFile, error)) return false;
    if (!shader_.Build(kVertex, kFragment, error)) return false;
    atlasTexture_ = MakeTexture(GlyphAtlas::kWidth, GlyphAtlas::kHeight, GL_RED, atlas_.pixels().data());
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kVertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment, so vbo_ must be bound before the
    // attribute pointers are set.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up the UI renderer";
        return false;
    }
    return true;
}

// May create a texture, so it needs the GL context even when called only to ask. A missing or
// unreadable file is stored as 0, which keeps later frames from going back to the disk.
bool UiRenderer::HasPicture(const std::string& sprite) {
    auto it = pictures_.find(sprite);
    if (it != pictures_.end()) return it->second != 0;
    unsigned id = 0;
    const std::filesystem::path file = ContentPath::Root() / "sprites" / (sprite + ".png");
    if (std::filesystem::exists(file)) {
        Picture p;
        std::string error;
        if (Picture::LoadPng(file.string(), p, &error))
            id = MakeTexture(p.width, p.height, GL_RGBA, p.rgba.data());
        else
            Log::Warning("sprite \"" + sprite + "\": " + error);
    }
    pictures_[sprite] = id;
    return id != 0;
}

void UiRenderer::Draw(const UiDrawList& list, int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that it is not multiplied by itself: 0.5 drawn over an
    // empty target leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(shader_.id());
    // Bottom is the height and top is 0, so y grows downwards and pixel (0, 0) lands in the top
    // left corner.
    const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
    glUniformMatrix4fv(shader_.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(shader_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, and glBufferData below writes to whatever is
    // bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (const UiDrawList::Batch& batch : list.batches) {
        unsigned texture = atlasTexture_;
        if (!batch.sprite.empty()) {
            if (!HasPicture(batch.sprite)) continue;
            texture = pictures_[batch.sprite];
        }
        scratch_.clear();
        for (const GlyphAtlas::Quad& q : batch.quads) {
            const Color& c = q.color;
            const float v[4][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0}, {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
            // Two triangles share the diagonal from corner 0 to corner 2, so a quad takes 6
            // vertices, or 48 floats.
            for (int k : {0, 1, 2, 0, 2, 3}) scratch_.insert(scratch_.end(), {v[k][0], v[k][1], v[k][2], v[k][3], c.r, c.g, c.b, c.a});
        }
        if (scratch_.empty()) continue;
        // Bound only after HasPicture, which binds the new texture itself when it loads a picture.
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(shader_.Uniform("uCoverage"), batch.sprite.empty() ? 1 : 0);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / kVertexFloats));
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

}  // namespace engine
