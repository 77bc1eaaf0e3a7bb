/*
 * Turns a world's components into plain data for one frame: a view, and lists of shapes, outlines,
 * lines, billboards and lighting. Collect sends each enabled renderer that is not a line through
 * ShapesOf, which picks a shape and lets ShapesOfShape build the matrices, with AddCapsule
 * splitting capsules into pieces. Particles, light, sky and settings follow in separate passes,
 * and lighting that none of them sets keeps the SceneLighting defaults. DrawingCamera finds a
 * camera, which SceneView::FromCamera can turn into matrices.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderShape.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"

namespace engine {

namespace {

constexpr float kMarkerSize = 0.25f;
// An outline's authored width is in pixels; at the distances the game is seen from, a pixel is
// about two centimetres.
constexpr float kOutlineMetresPerPixel = 0.02f;
constexpr int kParticlesPerEffect = 10;

Color ColorOf(Renderer& r) {
    if (r.hasMaterialInstance()) return r.material().color();
    if (auto shared = r.sharedMaterial()) return shared->color();
    return Color{};
}

glm::mat4 ObjectMatrix(const GameObject& o) { return o.transform().localToWorldMatrix(); }

// A resolved shape placed on its object, in world space.
bool ShapesOfShape(const RenderShape& shape, const GameObject& object, const Color& color,
                   std::vector<ShapeInstance>& out) {
    // The centre is an offset in the object's local space, so it turns with the object. The size
    // is multiplied in later, on the right, so it stretches the mesh without stretching this
    // offset.
    const glm::mat4 base = glm::translate(ObjectMatrix(object), shape.center);
    const Vector3 s = shape.size;
    switch (shape.kind) {
        case RenderShape::Kind::None: return false;
        case RenderShape::Kind::Box:
        case RenderShape::Kind::Mesh:  // no mesh files yet: a named mesh shows as its box
            out.push_back({MeshKind::Box, glm::scale(base, s), color});
            return true;
        case RenderShape::Kind::Sphere:
            out.push_back({MeshKind::Sphere, glm::scale(base, s), color});
            return true;
        case RenderShape::Kind::Plane:
            out.push_back({MeshKind::Plane, glm::scale(base, Vector3(s.x, 1.0f, s.z)), color});
            return true;
        case RenderShape::Kind::Capsule:
        case RenderShape::Kind::Cylinder: {
            // Along the axis of the largest size, the larger of the other two across.
            int axis = 1;
            // A tie with y keeps the upright axis. A size of (3, 1, 1) picks axis 0, with length 3
            // and 1 across; (2, 1, 2) ties x with z and picks x too.
            if (s.x > s.y && s.x >= s.z) axis = 0;
            else if (s.z > s.y && s.z > s.x) axis = 2;
            glm::mat4 m = base;
            // Cylinders and capsules are built along +Y: -90 degrees about Z lays that onto +X,
            // and 90 degrees about X lays it onto +Z.
            if (axis == 0) m = glm::rotate(m, glm::radians(-90.0f), Vector3(0, 0, 1));
            else if (axis == 2) m = glm::rotate(m, glm::radians(90.0f), Vector3(1, 0, 0));
            const float length = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            if (shape.kind == RenderShape::Kind::Cylinder)
                out.push_back({MeshKind::Cylinder, glm::scale(m, Vector3(across, length, across)), color});
            else
                DrawList::AddCapsule(m, 0.5f * across, length, color, out);
            return true;
        }
    }
    return false;
}

// Works the ring out afresh from the effect's time, duration and position, keeping no state of its
// own. The ten particles sit 36 degrees apart; as t goes from 0 to 1 the ring widens from 0.15 to
// 1.35 m, while each square shrinks from 0.35 to 0.175 m and fades to clear.
void AddParticles(ParticleSystem& p, std::vector<Billboard>& out) {
    const float duration = p.duration() > 0.0f ? p.duration() : 1.0f;
    const float t = std::clamp(p.time() / duration, 0.0f, 1.0f);
    const Vector3 origin = p.transform().position();
    for (int i = 0; i < kParticlesPerEffect; ++i) {
        const float angle = static_cast<float>(i) * (2.0f * Mathf::Pi / kParticlesPerEffect);
        const float radius = 0.15f + 1.2f * t;
        const float rise = 0.3f + 0.8f * t * (0.5f + 0.5f * static_cast<float>(i % 3) / 2.0f);
        Billboard b;
        b.position = origin + Vector3(std::cos(angle) * radius, rise, std::sin(angle) * radius);
        b.size = 0.35f * (1.0f - 0.5f * t);
        b.color = Color{1.0f, 0.55f + 0.3f * static_cast<float>(i % 2), 0.15f, 1.0f - t};
        out.push_back(b);
    }
}

}  // namespace

SceneView SceneView::FromCamera(const Camera& camera, float aspect) {
    SceneView v;
    const Transform& t = camera.transform();
    v.eye = t.position();
    const Quaternion q = t.rotation();
    // Undoes the camera's placement in reverse order: the eye is moved to the origin first, then
    // the inverse rotation turns the scene.
    v.view = glm::mat4_cast(glm::inverse(q)) * glm::translate(glm::mat4(1.0f), -v.eye);
    v.projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView()), aspect > 0.0f ? aspect : 1.0f,
                                         camera.nearClipPlane(), camera.farClipPlane());
    v.right = q * Vector3(1, 0, 0);
    v.up = q * Vector3(0, 1, 0);
    return v;
}

SceneView SceneView::TopDown(const Vector3& centre, float halfWidth, float halfDepth, float height) {
    SceneView v;
    v.eye = centre + Vector3(0, height, 0);
    // Looking down, +X to the right and +Z up the picture.
    const Quaternion q = glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0));
    v.view = glm::mat4_cast(glm::inverse(q)) * glm::translate(glm::mat4(1.0f), -v.eye);
    // The far plane is measured from the eye, not the centre: a height of 50 puts it 200 m from
    // the eye, which is 150 m below the centre.
    v.projection = glm::orthoLH_NO(-halfWidth, halfWidth, -halfDepth, halfDepth, 0.1f, 2.0f * height + 100.0f);
    v.right = q * Vector3(1, 0, 0);
    v.up = q * Vector3(0, 1, 0);
    return v;
}

void DrawList::AddCapsule(const glm::mat4& model, float radius, float height, const Color& color,
                          std::vector<ShapeInstance>& out) {
    const float d = 2.0f * radius;
    // The height includes both caps, so radius 0.5 and height 2 leave a straight part of 1, with
    // sphere centres at -0.5 and 0.5. A height no larger than the diameter leaves 0: no cylinder,
    // and a single sphere.
    const float straight = std::max(height - d, 0.0f);
    if (straight > 0.0f) out.push_back({MeshKind::Cylinder, glm::scale(model, Vector3(d, straight, d)), color});
    for (float end : {-0.5f, 0.5f}) {
        glm::mat4 cap = glm::translate(model, Vector3(0, end * straight, 0));
        out.push_back({MeshKind::Sphere, glm::scale(cap, Vector3(d)), color});
        if (straight == 0.0f) break;
    }
}

bool DrawList::ShapesOf(Renderer& renderer, std::vector<ShapeInstance>& out) {
    if (dynamic_cast<LineRenderer*>(&renderer)) return false;
    const Color color = ColorOf(renderer);
    GameObject& object = renderer.gameObject();
    if (ShapesOfShape(renderer.drawnShape(), object, color, out)) return true;
    // Only the nearest ancestor with a shape counts, and only the first renderer found from it
    // takes that shape, so a body made of several renderers is not drawn several times over. The
    // others leave by the break and get the marker box.
    for (Transform* t = object.transform().parent(); t; t = t->parent()) {
        GameObject& above = t->gameObject();
        RenderShape shape = RenderShape{}.Resolve(above);
        if (shape.kind == RenderShape::Kind::None) continue;
        if (above.GetComponentInChildren<Renderer>() == &renderer) return ShapesOfShape(shape, above, color, out);
        break;
    }
    out.push_back({MeshKind::Box, glm::scale(ObjectMatrix(object), Vector3(kMarkerSize)), color});
    return true;
}

Camera* DrawingCamera(World& world) {
    World* previous = World::Current();
    // Camera::main looks only in the current world, so this one is made current for the call and
    // the previous one is put back. With no previous world, this one stays current.
    world.MakeCurrent();
    Camera* main = Camera::main();
    if (previous && previous != &world) previous->MakeCurrent();
    if (main) return main;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

DrawList DrawList::Collect(World& world) {
    DrawList list;
    for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            if (line->positionCount() < 2 || line->width() <= 0.0f) continue;
            LineStrip strip;
            strip.width = line->width();
            strip.color = ColorOf(*r);
            for (const Vector3& p : line->positions())
                strip.points.push_back(line->useWorldSpace() ? p : line->transform().TransformPoint(p));
            list.lines.push_back(std::move(strip));
            continue;
        }
        // Marks where this renderer's shapes begin: a capsule can add three, and the outline has
        // to cover them all.
        const size_t first = list.shapes.size();
        ShapesOf(*r, list.shapes);
        Outline* outline = r->GetComponentInParent<Outline>();
        if (outline && outline->isActiveAndEnabled() && outline->width() > 0.0f) {
            for (size_t i = first; i < list.shapes.size(); ++i) {
                list.shapes[i].outlined = true;
                // Copied after the flag is set, so both entries carry it and only the colour
                // differs. The two outline lists grow together, which keeps their indices matched.
                ShapeInstance o = list.shapes[i];
                o.color = outline->outlineColor();
                list.outlines.push_back(o);
                list.outlineWidths.push_back(outline->width() * kOutlineMetresPerPixel);
            }
        }
    }
    for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>())
        if (p->isActiveAndEnabled() && p->isPlaying()) AddParticles(*p, list.billboards);

    for (Light* light : world.FindObjectsOfType<Light>()) {
        if (!light->isActiveAndEnabled() || light->type() != Light::LightType::Directional) continue;
        list.lighting.direction = glm::normalize(light->transform().forward());
        const Color c = light->color();
        const float k = light->intensity();
        // Intensity is folded into the colour, so channels can pass 1; alpha stays at 1.
        list.lighting.color = Color{c.r * k, c.g * k, c.b * k, 1.0f};
        break;
    }
    for (Sky* sky : world.FindObjectsOfType<Sky>()) {
        if (!sky->isActiveAndEnabled()) continue;
        if (sky->sharedMaterial()) list.lighting.background = sky->material().color();
        break;
    }
    for (RenderSettings* s : world.FindObjectsOfType<RenderSettings>()) {
        if (!s->isActiveAndEnabled()) continue;
        // The settings' background applies only where no Sky is found in the world; ambient and
        // fog are taken either way.
        if (!world.FindFirstObjectOfType<Sky>()) list.lighting.background = s->backgroundColor;
        list.lighting.ambient = s->ambientColor;
        list.lighting.fog = s->fog;
        list.lighting.fogColor = s->fogColor;
        list.lighting.fogStart = s->fogStart;
        // Keeps the end beyond the start: with both authored as 20, the end becomes 20.01.
        list.lighting.fogEnd = std::max(s->fogEnd, s->fogStart + 0.01f);
        break;
    }
    return list;
}

}  // namespace engine
