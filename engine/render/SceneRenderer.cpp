/*
 * Draws a DrawList with OpenGL in a fixed order: plain shapes, outlined shapes with their
 * outlines, then lines and billboards. Init builds the two shaders and the vertex arrays and must
 * succeed before Draw. Shapes are batched by mesh kind and drawn instanced, while flat items are
 * turned into world-space triangles on the CPU. Both paths gather their floats in scratch_ and
 * upload them before drawing, so the contents last only for one batch. The methods need the OpenGL
 * context to be current.
 */
#include "engine/render/SceneRenderer.h"

#include <cstring>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/ShapeMesh.h"

namespace engine {

namespace {

// Per instance: the model matrix (16 floats), the colour (4) and how far the surface is pushed out
// along its normals (1, padded to 4).
constexpr int kInstanceFloats = 24;
// Per flat vertex: position (3) and colour (4).
constexpr int kFlatFloats = 7;

// The matrix arrives as four column vectors because an attribute holds at most a vec4. The push
// along the normal is added after the model transform, so iExtra.x is in world units and does not
// grow with the object's scale.
const char* kShapeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iExtra;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 normal = normalize(mat3(model) * aNormal);
    vec4 world = model * vec4(aPosition, 1.0);
    world.xyz += normal * iExtra.x;
    vNormal = normal;
    vWorld = world.xyz;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

// uLightDirection is the way the light travels, hence the minus sign in the dot product. Fog grows
// linearly with distance from the eye: with a range of 20 to 60, a point 40 away is mixed half and
// half. Alpha is left alone by both light and fog.
const char* kShapeFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 c = vColor.rgb;
    if (uLit == 1) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        c *= uAmbient + uLightColor * diffuse;
    }
    if (uFog == 1) {
        float f = clamp((length(vWorld - uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColor = vec4(c, vColor.a);
}
)";

// Positions are already in world space, so no model matrix is applied.
const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kFlatFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uEye;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 c = vColor.rgb;
    if (uFog == 1) {
        float f = clamp((length(vWorld - uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColor = vec4(c, vColor.a);
}
)";

void PushFlat(std::vector<float>& out, const Vector3& p, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

// Takes the corners in order round the edge and splits the quad along a-c into two triangles. The
// winding may face either way, as Draw turns culling off.
void PushQuad(std::vector<float>& out, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              const Color& color) {
    PushFlat(out, a, color);
    PushFlat(out, b, color);
    PushFlat(out, c, color);
    PushFlat(out, a, color);
    PushFlat(out, c, color);
    PushFlat(out, d, color);
}

// Sets the uniforms both shaders share. glUniform calls act on the program in use, so s must
// already be bound.
void SetLighting(const GlShader& s, const SceneLighting& l, const SceneView& view) {
    glUniform3fv(s.Uniform("uEye"), 1, glm::value_ptr(view.eye));
    glUniform1i(s.Uniform("uFog"), l.fog ? 1 : 0);
    glUniform3f(s.Uniform("uFogColor"), l.fogColor.r, l.fogColor.g, l.fogColor.b);
    glUniform2f(s.Uniform("uFogRange"), l.fogStart, l.fogEnd);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (Mesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (flatVao_) glDeleteVertexArrays(1, &flatVao_);
    if (flatVbo_) glDeleteBuffers(1, &flatVbo_);
}

bool SceneRenderer::Init(std::string& error) {
    if (!shapeShader_.Build(kShapeVertex, kShapeFragment, error)) return false;
    if (!flatShader_.Build(kFlatVertex, kFlatFragment, error)) return false;
    // Created before the loop because each mesh's vertex array refers to this one instance buffer.
    glGenBuffers(1, &instanceVbo_);
    for (int k = 0; k < 4; ++k) {
        // k is both the MeshKind value and the index into meshes_; DrawShapes relies on the same
        // match.
        ShapeMesh shape = ShapeMesh::Make(static_cast<MeshKind>(k));
        Mesh& m = meshes_[k];
        m.vertices = static_cast<int>(shape.triangles.size());
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shape.triangles.size() * sizeof(ShapeMesh::Vertex)),
                     shape.triangles.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeMesh::Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeMesh::Vertex),
                              reinterpret_cast<void*>(sizeof(Vector3)));
        // glVertexAttribPointer records the buffer bound at the time of the call, so the switch
        // must come after the mesh attributes and before the instance ones.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Six vec4s make up the 24 floats of an instance: four matrix columns, the colour and the
        // push. The colour, a = 4, starts at float 16, byte 64.
        for (int a = 0; a < 6; ++a) {
            glEnableVertexAttribArray(2 + a);
            glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                                  reinterpret_cast<void*>(a * 4 * sizeof(float)));
            // Advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(2 + a, 1);
        }
    }
    glGenVertexArrays(1, &flatVao_);
    glBindVertexArray(flatVao_);
    glGenBuffers(1, &flatVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFlatFloats * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kFlatFloats * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up the scene renderer";
        return false;
    }
    return true;
}

// Expects shapeShader_ to be in use with its other uniforms set. Issues at most one draw call per
// mesh kind, so the shapes are drawn by kind and not in list order.
void SceneRenderer::DrawShapes(const std::vector<const ShapeInstance*>& shapes, float inflate, bool lit) {
    glUniform1i(shapeShader_.Uniform("uLit"), lit ? 1 : 0);
    for (int k = 0; k < 4; ++k) {
        scratch_.clear();
        for (const ShapeInstance* s : shapes) {
            if (static_cast<int>(s->mesh) != k) continue;
            const float* m = glm::value_ptr(s->model);
            // glm stores matrices by column, which is the order the shader reads them in.
            scratch_.insert(scratch_.end(), m, m + 16);
            scratch_.insert(scratch_.end(), {s->color.r, s->color.g, s->color.b, s->color.a, inflate, 0, 0, 0});
        }
        if (scratch_.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Replaces the buffer's storage but keeps its name, so the pointers recorded in the vertex
        // arrays stay valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(meshes_[k].vao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, meshes_[k].vertices,
                              static_cast<GLsizei>(scratch_.size() / kInstanceFloats));
        ++drawCalls_;
    }
}

void SceneRenderer::DrawFlat(const DrawList& list, const SceneView& view) {
    scratch_.clear();
    for (const LineStrip& line : list.lines) {
        // Written as i + 1 < size() because size() - 1 would wrap for an empty strip.
        for (size_t i = 0; i + 1 < line.points.size(); ++i) {
            const Vector3 a = line.points[i], b = line.points[i + 1];
            Vector3 along = b - a;
            // A segment of no length has no direction to build a ribbon from.
            if (glm::dot(along, along) < 1e-12f) continue;
            // The cross product is at right angles to both the segment and the line to the eye, so
            // the ribbon faces the camera. From (0,0,0) to (2,0,0) with the eye at (1,0,5) it is
            // (0,-10,0); width 0.2 turns that into an offset of (0,-0.1,0).
            Vector3 side = glm::cross(along, view.eye - 0.5f * (a + b));
            // A segment pointing straight at the eye gives a zero cross product, which cannot be
            // normalized.
            if (glm::dot(side, side) < 1e-12f) side = view.right;
            side = glm::normalize(side) * (0.5f * line.width);
            PushQuad(scratch_, a - side, b - side, b + side, a + side, line.color);
        }
    }
    for (const Billboard& b : list.billboards) {
        // Half the size along the camera's right and up axes on each side of the centre turns the
        // square to the view.
        const Vector3 r = view.right * (0.5f * b.size), u = view.up * (0.5f * b.size);
        PushQuad(scratch_, b.position - r - u, b.position + r - u, b.position + r + u, b.position - r + u, b.color);
    }
    if (scratch_.empty()) return;
    glUseProgram(flatShader_.id());
    glUniformMatrix4fv(flatShader_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    SetLighting(flatShader_, list.lighting, view);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    // Flat items are tested against the shapes' depth but write none, so they blend over one
    // another in list order. The mask must be restored: glClear obeys it, and the next frame's
    // depth would not be cleared.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / kFlatFloats));
    glDepthMask(GL_TRUE);
    ++drawCalls_;
}

void SceneRenderer::Draw(const DrawList& list, const SceneView& view, int width, int height) {
    drawCalls_ = 0;
    const SceneLighting& l = list.lighting;
    glViewport(0, 0, width, height);
    glClearColor(l.background.r, l.background.g, l.background.b, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(shapeShader_.id());
    glUniformMatrix4fv(shapeShader_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    glUniform3fv(shapeShader_.Uniform("uLightDirection"), 1, glm::value_ptr(l.direction));
    glUniform3f(shapeShader_.Uniform("uLightColor"), l.color.r, l.color.g, l.color.b);
    glUniform3f(shapeShader_.Uniform("uAmbient"), l.ambient.r, l.ambient.g, l.ambient.b);
    SetLighting(shapeShader_, l, view);

    std::vector<const ShapeInstance*> plain, outlined;
    // Holds pointers into the list, which must stay unchanged until drawing ends.
    for (const ShapeInstance& s : list.shapes) (s.outlined ? outlined : plain).push_back(&s);
    DrawShapes(plain, 0.0f, true);
    if (!outlined.empty()) {
        // The outlined shapes mark the stencil; their inflated copies then paint only outside it.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        // The mark is written only where the depth test passes, so hidden parts of an outlined
        // shape leave the stencil at 0.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        DrawShapes(outlined, 0.0f, true);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDepthMask(GL_FALSE);
        // outlineWidths runs parallel to outlines. Only neighbours of equal width are grouped:
        // widths 2, 2, 3, 2 make three groups. The inner loop always takes at least the entry at
        // i, so the outer one advances.
        for (size_t i = 0; i < list.outlines.size();) {
            // Outlines of one width go together.
            const float width = list.outlineWidths[i];
            std::vector<const ShapeInstance*> group;
            for (; i < list.outlines.size() && list.outlineWidths[i] == width; ++i) group.push_back(&list.outlines[i]);
            DrawShapes(group, width, false);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_STENCIL_TEST);
    }
    // Comes last so that transparent lines and billboards blend over the finished shapes.
    DrawFlat(list, view);
    glBindVertexArray(0);
}

}  // namespace engine
