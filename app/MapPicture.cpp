/*
 * Draws a scene from straight above and saves it as a PNG. Write loads the scene into a world of
 * its own, has Collect turn it into a draw list and a fitting view, and renders that in an
 * offscreen window. Collect must run before the window opens, because the aspect it returns
 * decides the window's size. The extent of the active colliders sets both the area shown and the
 * height at which markers and outlines lie.
 */
#include "app/MapPicture.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/PlaySession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "game/combat/AmmoPickup.h"
#include "game/combat/BTCPickup.h"
#include "game/combat/GranadePickup.h"
#include "game/combat/HealthPickup.h"
#include "game/enemies/EnemySpawner.h"
#include "game/player/Player.h"

namespace app {

namespace {

constexpr engine::Color kGeometry{0.55f, 0.55f, 0.58f, 1.0f};
constexpr engine::Color kTrigger{0.25f, 0.45f, 1.0f, 0.35f};
constexpr engine::Color kPlayer{0.1f, 0.3f, 1.0f, 1.0f};
constexpr engine::Color kSpawner{0.9f, 0.1f, 0.1f, 1.0f};
constexpr engine::Color kHealth{0.1f, 0.8f, 0.2f, 1.0f};
constexpr engine::Color kAmmo{1.0f, 0.9f, 0.1f, 1.0f};
constexpr engine::Color kGrenade{1.0f, 0.5f, 0.0f, 1.0f};
constexpr engine::Color kCoin{0.85f, 0.7f, 0.2f, 1.0f};
constexpr engine::Color kEdge{1.0f, 1.0f, 1.0f, 1.0f};

// A flat disc standing above everything, so a marker is never hidden under a roof.
void Disc(engine::DrawList& list, const engine::Vector3& at, float top, float diameter, const engine::Color& c) {
    // The object's own height is replaced by `top`. The scale is applied first and the shift after
    // it, so the diameter does not move the centre.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), engine::Vector3(at.x, top, at.z));
    list.shapes.push_back({engine::MeshKind::Cylinder, glm::scale(m, engine::Vector3(diameter, 0.05f, diameter)), c});
}

void Bar(engine::DrawList& list, const engine::Vector3& a, const engine::Vector3& b, float top, const engine::Color& c) {
    engine::LineStrip line;
    line.points = {engine::Vector3(a.x, top, a.z), engine::Vector3(b.x, top, b.z)};
    line.width = 0.25f;
    line.color = c;
    list.lines.push_back(line);
}

}  // namespace

engine::DrawList MapPicture::Collect(engine::World& world, engine::SceneView& view, float& aspect) {
    engine::DrawList list = engine::DrawList::Collect(world);
    list.lighting.direction = glm::normalize(engine::Vector3(0.3f, -1.0f, 0.2f));
    list.lighting.fog = false;
    list.lighting.background = engine::Color{0.12f, 0.12f, 0.14f, 1.0f};

    // Until the first collider is seen, lo and hi hold no real corner. Starting from their zeros
    // would pull the origin in: a level from x = 20 to 50 would be framed from 0 to 50.
    bool any = false;
    engine::Vector3 lo(0.0f), hi(0.0f);
    engine::Vector3 groundLo(0.0f), groundHi(0.0f);
    bool anyGround = false;
    const int groundLayer = engine::Layers::NameToLayer("Ground");
    // Held back until the loop is over, so the translucent boxes follow the level's geometry in
    // the list.
    std::vector<engine::ShapeInstance> triggers;
    for (engine::Collider* c : world.FindObjectsOfType<engine::Collider>()) {
        // A collider that is switched off is neither drawn nor allowed to widen the picture.
        if (!c->isActiveAndEnabled()) continue;
        const engine::Bounds b = c->bounds();
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
        // Solid ground is measured apart from the rest, since the white outline follows it and not
        // the whole extent.
        if (c->gameObject().layer() == groundLayer && !c->isTrigger()) {
            groundLo = anyGround ? glm::min(groundLo, b.min()) : b.min();
            groundHi = anyGround ? glm::max(groundHi, b.max()) : b.max();
            anyGround = true;
        }
        if (c->isTrigger()) {
            glm::mat4 m = glm::translate(glm::mat4(1.0f), b.center);
            triggers.push_back({engine::MeshKind::Box, glm::scale(m, b.size()), kTrigger});
        } else if (!c->GetComponent<engine::Renderer>()) {
            // Collision geometry nobody drew: still part of the level's shape.
            glm::mat4 m = glm::translate(glm::mat4(1.0f), b.center);
            // Drawn from its bounds, so a turned or rounded collider shows as the upright box
            // around it.
            list.shapes.push_back({engine::MeshKind::Box, glm::scale(m, b.size()), kGeometry});
        }
    }
    // With no active collider the picture shows the 20 by 20 area around the origin plus the
    // margin, and the sizes below stay usable.
    if (!any) lo = engine::Vector3(-10.0f), hi = engine::Vector3(10.0f);
    // One unit above the highest collider, triggers included.
    const float top = hi.y + 1.0f;
    list.shapes.insert(list.shapes.end(), triggers.begin(), triggers.end());

    for (auto* p : world.FindObjectsOfType<Script::Player>()) Disc(list, p->transform().position(), top, 1.2f, kPlayer);
    for (auto* s : world.FindObjectsOfType<DefaultNamespace::EnemySpawner>())
        Disc(list, s->transform().position(), top, 1.2f, kSpawner);
    for (auto* p : world.FindObjectsOfType<Pickable>()) {
        // A pickup that is none of the three kinds tested below keeps the coin colour.
        engine::Color c = kCoin;
        if (dynamic_cast<HealthPickup*>(p)) c = kHealth;
        else if (dynamic_cast<AmmoPickup*>(p)) c = kAmmo;
        else if (dynamic_cast<GranadePickup*>(p)) c = kGrenade;
        Disc(list, p->transform().position(), top, 0.9f, c);
    }
    // The outline is the rectangle around all ground together, so ground in an L shape is still
    // framed as a full rectangle.
    if (anyGround) {
        const engine::Vector3 a(groundLo.x, 0, groundLo.z), b(groundHi.x, 0, groundLo.z), c(groundHi.x, 0, groundHi.z),
            d(groundLo.x, 0, groundHi.z);
        Bar(list, a, b, top, kEdge);
        Bar(list, b, c, top, kEdge);
        Bar(list, c, d, top, kEdge);
        Bar(list, d, a, top, kEdge);
    }

    const float margin = 2.0f;
    const engine::Vector3 centre = 0.5f * (lo + hi);
    // The margin also keeps both halves at 2 or more, so a flat extent cannot make the division
    // below one by zero. A level from x = -30 to 30 and z = -10 to 10 gives 32 and 12, an aspect
    // of about 2.67.
    const float halfWidth = 0.5f * (hi.x - lo.x) + margin, halfDepth = 0.5f * (hi.z - lo.z) + margin;
    aspect = halfWidth / halfDepth;
    view = engine::SceneView::TopDown(engine::Vector3(centre.x, 0.0f, centre.z), halfWidth, halfDepth, top + 10.0f);
    return list;
}

bool MapPicture::Write(const MapOptions& options, std::string& error) {
    engine::World world;
    if (!LoadNamedScene(world, options.scene, error)) return false;
    engine::SceneView view;
    float aspect = 1.0f;
    engine::DrawList list = Collect(world, view, aspect);
    engine::WindowOptions wo;
    wo.offscreen = true;
    // The longer side gets options.size and the other follows the aspect: size 1024 at 32 to 12
    // makes 1024 by 384. A very narrow level still gets at least one pixel.
    wo.width = aspect >= 1.0f ? options.size : std::max(1, static_cast<int>(std::lround(options.size * aspect)));
    wo.height = aspect >= 1.0f ? std::max(1, static_cast<int>(std::lround(options.size / aspect))) : options.size;
    auto window = engine::Window::Open(wo, error);
    if (!window) return false;
    // Declared after the window, so it is destroyed first, while the window still exists.
    engine::SceneRenderer renderer;
    if (!renderer.Init(error)) return false;
    renderer.Draw(list, view, window->width(), window->height());
    return window->ReadPixels().SavePng(options.out, &error);
}

}  // namespace app
