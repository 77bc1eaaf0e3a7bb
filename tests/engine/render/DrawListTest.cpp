/*
 * Builds small worlds, collects them into a draw list and checks the plain data that comes out, so
 * no window or graphics context is needed. Colliders give renderers their shape and size, while
 * outlines, lines, particles and lighting fill their own parts of the list. A list is a snapshot:
 * after a change in the world it has to be collected again. The last test checks that the matrices
 * used for drawing agree with the camera's own projection.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// The fourth column of a model matrix holds its translation.
Vector3 Centre(const ShapeInstance& s) { return Vector3(s.model[3]); }
// The lengths of the first three columns are the scale along each axis, whatever the rotation. The
// meshes are one unit across, so this is the full size in metres.
Vector3 Size(const ShapeInstance& s) {
    return Vector3(glm::length(Vector3(s.model[0])), glm::length(Vector3(s.model[1])), glm::length(Vector3(s.model[2])));
}
bool Near(const Vector3& a, const Vector3& b) { return glm::distance(a, b) < 1e-4f; }

TEST(DrawList, SizesEachRendererFromItsCollider) {
    World world;
    auto* crate = world.CreateGameObject("crate");
    crate->transform().SetPosition({4, 1, 2});
    auto* box = crate->AddComponent<BoxCollider>();
    box->SetSize({2, 1.5f, 3});
    box->SetCenter({0, 0.5f, 0});
    crate->AddComponent<MeshRenderer>()->material().SetColor(Color{1, 0, 0, 1});
    auto* ball = world.CreateGameObject("ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.75f);
    ball->AddComponent<MeshRenderer>();

    DrawList list = DrawList::Collect(world);
    ASSERT_EQ(list.shapes.size(), 2u);
    EXPECT_EQ(list.shapes[0].mesh, MeshKind::Box);
    // The collider's centre is an offset from the object: 1 + 0.5 = 1.5 in y.
    EXPECT_TRUE(Near(Centre(list.shapes[0]), {4, 1.5f, 2}));
    EXPECT_TRUE(Near(Size(list.shapes[0]), {2, 1.5f, 3}));
    EXPECT_EQ(list.shapes[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list.shapes[1].mesh, MeshKind::Sphere);
    // A radius of 0.75 gives a sphere 1.5 across.
    EXPECT_TRUE(Near(Size(list.shapes[1]), {1.5f, 1.5f, 1.5f}));
}

TEST(DrawList, ACapsuleIsACylinderBetweenTwoSpheres) {
    World world;
    auto* body = world.CreateGameObject("body");
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    // The renderer sits on a child, as a character's skinned body does under its capsule.
    auto* skin = world.CreateGameObject("skin", body);
    // It has no collider of its own, so the shape must come from the parent's capsule.
    skin->AddComponent<MeshRenderer>();

    DrawList list = DrawList::Collect(world);
    ASSERT_EQ(list.shapes.size(), 3u);
    EXPECT_EQ(list.shapes[0].mesh, MeshKind::Cylinder);
    // The height includes both round ends: 1.8 - 2 * 0.3 leaves a straight part of 1.2, and the
    // width is twice the radius.
    EXPECT_TRUE(Near(Size(list.shapes[0]), {0.6f, 1.2f, 0.6f}));
    // The spheres sit at the ends of the straight part, 0.6 either side of the centre: 0.9 - 0.6 =
    // 0.3 and 0.9 + 0.6 = 1.5.
    EXPECT_TRUE(Near(Centre(list.shapes[1]), {0, 0.3f, 0}));
    EXPECT_TRUE(Near(Centre(list.shapes[2]), {0, 1.5f, 0}));
}

TEST(DrawList, SkipsHiddenRenderersAndMarksThoseWithoutAShape) {
    World world;
    auto* hidden = world.CreateGameObject("hidden");
    hidden->AddComponent<BoxCollider>();
    hidden->AddComponent<MeshRenderer>()->SetEnabled(false);
    auto* inactive = world.CreateGameObject("inactive");
    inactive->AddComponent<MeshRenderer>();
    inactive->SetActive(false);
    auto* loose = world.CreateGameObject("loose");
    loose->transform().SetPosition({1, 2, 3});
    loose->AddComponent<MeshRenderer>();

    DrawList list = DrawList::Collect(world);
    ASSERT_EQ(list.shapes.size(), 1u);
    EXPECT_TRUE(Near(Centre(list.shapes[0]), {1, 2, 3}));
    // With no collider to size it, a renderer still shows as a marker 0.25 m across at its
    // object's position.
    EXPECT_TRUE(Near(Size(list.shapes[0]), {0.25f, 0.25f, 0.25f}));
}

TEST(DrawList, AnEnabledOutlineDrawsRoundItsObjectsShapes) {
    World world;
    auto* enemy = world.CreateGameObject("enemy");
    enemy->AddComponent<SphereCollider>();
    enemy->AddComponent<MeshRenderer>();
    auto* outline = enemy->AddComponent<Outline>();
    outline->SetOutlineColor(Color{1, 1, 0, 1});

    DrawList list = DrawList::Collect(world);
    ASSERT_EQ(list.outlines.size(), 1u);
    // The shape is flagged as well as copied to the outlines, so the scene renderer can tell which
    // shapes have a rim round them.
    EXPECT_TRUE(list.shapes[0].outlined);
    EXPECT_EQ(list.outlines[0].color, (Color{1, 1, 0, 1}));
    EXPECT_GT(list.outlineWidths[0], 0.0f);

    outline->SetEnabled(false);
    list = DrawList::Collect(world);
    EXPECT_TRUE(list.outlines.empty());
    EXPECT_FALSE(list.shapes[0].outlined);
}

TEST(DrawList, LinesKeepTheirPointsAndPlayingEffectsGiveParticles) {
    World world;
    auto* aim = world.CreateGameObject("aim");
    aim->transform().SetPosition({0, 0, 5});
    auto* line = aim->AddComponent<LineRenderer>();
    // Points are now relative to the object, so the list has to move them into the world: z = 2 on
    // an object at z = 5 becomes 7.
    line->SetUseWorldSpace(false);
    line->SetPositions({{0, 1, 0}, {0, 1, 2}});
    auto* fx = world.CreateGameObject("fx")->AddComponent<ParticleSystem>();
    fx->Stop();

    DrawList list = DrawList::Collect(world);
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_TRUE(Near(list.lines[0].points[1], {0, 1, 7}));
    EXPECT_TRUE(list.billboards.empty()) << "a stopped effect shows nothing";
    EXPECT_TRUE(list.shapes.empty()) << "a line renderer is no shape";
    fx->Play();
    // No time passes between Play and this collect, so an effect must give particles from the
    // moment it starts.
    EXPECT_FALSE(DrawList::Collect(world).billboards.empty());
}

TEST(DrawList, TheSceneSetsTheSunAndTheFog) {
    World world;
    ASSERT_TRUE(SceneLoader(world).LoadSceneText(R"({"objects": [
        {"id": "sun", "name": "Sun", "rotation": [90, 0, 0], "components": [
            {"type": "Light", "lightType": "Directional", "color": [1, 0.5, 0.5, 1], "intensity": 2},
            {"type": "RenderSettings", "fog": true, "fogStart": 5, "fogEnd": 9, "fogColor": [0, 0, 1, 1]}]}]})",
                                                 "sun.json"));
    DrawList list = DrawList::Collect(world);
    // A light shines along its object's +Z, and a turn of 90 degrees about X points that straight
    // down.
    EXPECT_TRUE(Near(list.lighting.direction, {0, -1, 0}));
    // The intensity is already multiplied into the colour: 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(list.lighting.color.g, 1.0f);
    EXPECT_TRUE(list.lighting.fog);
    EXPECT_FLOAT_EQ(list.lighting.fogEnd, 9.0f);
    EXPECT_EQ(list.lighting.fogColor, (Color{0, 0, 1, 1}));
}

TEST(DrawList, TheViewProjectsPointsWhereTheCameraSeesThem) {
    World world;
    auto* eye = world.CreateGameObject("eye");
    eye->transform().SetPosition({3, 4, -6});
    eye->transform().LookAt({0, 0, 0});
    auto* camera = eye->AddComponent<Camera>();
    // The aspect must match the 1600 by 900 screen used below, or the x values would disagree.
    const SceneView view = SceneView::FromCamera(*camera, 16.0f / 9.0f);
    for (const Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)}) {
        const Vector4 clip = view.viewProjection() * Vector4(p, 1.0f);
        const Vector3 screen = camera->WorldToScreenPoint(p, 1600, 900);
        // Dividing by w gives -1 to 1 across the view; halving and adding 0.5 makes it 0 to 1,
        // which the screen's width turns into pixels. A point in the middle has 0 and lands on
        // 800.
        EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 1600, screen.x, 0.05f);
        EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 900, screen.y, 0.05f);
    }
    // The camera has no MainCamera tag here, so this takes the fallback.
    EXPECT_EQ(DrawingCamera(world), camera) << "with no main camera the first enabled one draws";
}

}  // namespace
}  // namespace engine
