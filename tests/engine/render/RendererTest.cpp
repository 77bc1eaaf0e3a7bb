/*
 * Checks how renderers share, copy and tint materials, and which shape they report for drawing.
 * Calling material() gives a renderer its own instance of the shared material, which lasts until
 * SetSharedMaterial replaces it, so a tint stays off the shared one. JSON records go through Read,
 * with a LoadContext that maps two asset names to known materials. A shape comes from the authored
 * record first, then from a collider on the same object, and is otherwise None.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

TEST(Renderer, TintingOneRenderersMaterialLeavesTheOthersAlone) {
    World world;
    auto shared = std::make_shared<Material>();
    shared->SetColor(Color{0.2f, 0.4f, 0.6f, 1});
    shared->SetFloat("_ScaleFactor", 1.5f);
    auto* hurt = world.CreateGameObject("enemy1")->AddComponent<SkinnedMeshRenderer>();
    auto* other = world.CreateGameObject("enemy2")->AddComponent<SkinnedMeshRenderer>();
    auto* prop = world.CreateGameObject("crate")->AddComponent<MeshRenderer>();
    // The list's type is spelled out because the pointers have two different types, from which the
    // loop could not deduce a common one.
    for (Renderer* r : std::initializer_list<Renderer*>{hurt, other, prop}) r->SetSharedMaterial(shared);

    hurt->material().SetColor(kRed);
    hurt->material().SetFloat("_ScaleFactor", 3.0f);
    EXPECT_EQ(hurt->material().color(), kRed);
    EXPECT_EQ(other->material().color(), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(other->material().GetFloat("_ScaleFactor"), 1.5f);
    EXPECT_EQ(shared->color(), (Color{0.2f, 0.4f, 0.6f, 1}));
    // Nothing has called material() on prop, so it must still be using the shared material
    // directly.
    EXPECT_FALSE(prop->hasMaterialInstance());

    // The instance stays this renderer's until the shared material is replaced.
    Material* instance = &hurt->material();
    hurt->material().SetColor(kWhite);
    EXPECT_EQ(&hurt->material(), instance);
    // Assigning the same shared material again still drops the instance, so the white tint is lost
    // and the shared colour shows.
    hurt->SetSharedMaterial(shared);
    EXPECT_FALSE(hurt->hasMaterialInstance());
    EXPECT_EQ(hurt->material().color(), shared->color());
}

TEST(Renderer, WithoutASharedMaterialItGetsAWhiteOneOfItsOwn) {
    World world;
    auto* a = world.CreateGameObject("a")->AddComponent<MeshRenderer>();
    auto* b = world.CreateGameObject("b")->AddComponent<MeshRenderer>();
    EXPECT_EQ(a->material().color(), kWhite);
    a->material().SetColor(kRed);
    // b would be red here if the fallback white material were one object used by both.
    EXPECT_EQ(b->material().color(), kWhite);
    EXPECT_TRUE(a->castShadows());
}


// Resolves {"asset": "body"} and {"asset": "eyes"} to two materials of its own.
struct TwoMaterials : LoadContext {
    // Kept as members so that a test can compare, by pointer, what a renderer received with these
    // exact objects.
    std::shared_ptr<Material> body = std::make_shared<Material>();
    std::shared_ptr<Material> eyes = std::make_shared<Material>();
    Object* ResolveReference(const Json&) override { return nullptr; }
    std::shared_ptr<Asset> ResolveAsset(const Json& v) override {
        return v["asset"] == "body" ? body : v["asset"] == "eyes" ? eyes : nullptr;
    }
};

// ReadRecord supplies the Fields, so Describe is wrapped in a callback. Calling this again on one
// renderer applies a further record over the first.
void Read(Renderer& r, const char* json, LoadContext& ctx) {
    detail::ReadRecord([&r](Fields& f) { r.Describe(f); }, Json::parse(json), ctx);
}

TEST(Renderer, ReadsSeveralMaterialsAndTheFirstIsTheOneMaterial) {
    World world;
    TwoMaterials ctx;
    ctx.body->SetColor(Color{0.5f, 0.5f, 0.5f, 1});
    ctx.eyes->EnableKeyword("_EMISSION");
    auto* r = world.CreateGameObject("zombie")->AddComponent<SkinnedMeshRenderer>();
    Read(*r, R"({"materials": [{"asset": "body"}, {"asset": "eyes"}]})", ctx);
    ASSERT_EQ(r->materialCount(), 2u);
    EXPECT_EQ(r->sharedMaterial(), ctx.body);
    // Both calls must give the same instance, not two copies of the first slot.
    EXPECT_EQ(&r->material(), &r->material(0));
    EXPECT_EQ(r->material().color(), ctx.body->color());
    // The keyword was set only on eyes, so finding it in slot 1 shows that the list's order is
    // kept and that an instance carries keywords over.
    EXPECT_TRUE(r->material(1).IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(&r->material(7), &r->material(1)) << "an index past the end stays on the last slot";
}

TEST(Renderer, TheOneMaterialFormSetsTheFirstMaterial) {
    World world;
    TwoMaterials ctx;
    auto* alone = world.CreateGameObject("crate")->AddComponent<MeshRenderer>();
    Read(*alone, R"({"material": {"asset": "body"}})", ctx);
    ASSERT_EQ(alone->sharedMaterials().size(), 1u);
    EXPECT_EQ(alone->sharedMaterial(), ctx.body);
    auto* both = world.CreateGameObject("zombie")->AddComponent<MeshRenderer>();
    // Given both forms, the single one replaces slot 0 alone: the list by itself would give body,
    // body, and the result is eyes, body.
    Read(*both, R"({"materials": [{"asset": "body"}, {"asset": "body"}], "material": {"asset": "eyes"}})", ctx);
    ASSERT_EQ(both->sharedMaterials().size(), 2u);
    EXPECT_EQ(both->sharedMaterials()[0], ctx.eyes);
    EXPECT_EQ(both->sharedMaterials()[1], ctx.body);
}

TEST(Renderer, TintingAllReachesEveryMaterialButNoSharedOne) {
    World world;
    TwoMaterials ctx;
    auto* r = world.CreateGameObject("player")->AddComponent<SkinnedMeshRenderer>();
    Read(*r, R"({"materials": [{"asset": "body"}, {"asset": "eyes"}]})", ctx);
    // Each slot needs an instance of its own for this, or the shared materials checked below would
    // turn red.
    r->SetColorOfAll(kRed);
    EXPECT_EQ(r->material(0).color(), kRed);
    EXPECT_EQ(r->material(1).color(), kRed);
    EXPECT_EQ(ctx.body->color(), kWhite);
    EXPECT_EQ(ctx.eyes->color(), kWhite);

    // A renderer that was given no material still ends up with one slot for the colour to go into.
    auto* bare = world.CreateGameObject("crate")->AddComponent<MeshRenderer>();
    bare->SetColorOfAll(kRed);
    EXPECT_EQ(bare->materialCount(), 1u);
    EXPECT_EQ(bare->material().color(), kRed);
}

TEST(Renderer, AuthoredShapeIsDrawnAsWritten) {
    World world;
    TwoMaterials ctx;
    auto* r = world.CreateGameObject("barrel")->AddComponent<MeshRenderer>();
    // The collider is there to compete: without it the test could not show that the authored shape
    // takes precedence.
    r->gameObject().AddComponent<BoxCollider>();
    Read(*r, R"({"shape": {"kind": "Cylinder", "size": [1, 2, 1], "center": [0, 1, 0]}})", ctx);
    RenderShape s = r->drawnShape();
    EXPECT_EQ(s.kind, RenderShape::Kind::Cylinder) << "an authored shape wins over the collider";
    EXPECT_EQ(s.size, (Vector3{1, 2, 1}));
    EXPECT_EQ(s.center, (Vector3{0, 1, 0}));

    Read(*r, R"({"shape": {"kind": "Mesh", "mesh": "Helicopter"}})", ctx);
    EXPECT_EQ(r->drawnShape().kind, RenderShape::Kind::Mesh);
    EXPECT_EQ(r->drawnShape().mesh, "Helicopter");
}

TEST(Renderer, UnknownShapeKindIsAnErrorNamingIt) {
    World world;
    TwoMaterials ctx;
    auto* r = world.CreateGameObject("thing")->AddComponent<MeshRenderer>();
    try {
        Read(*r, R"({"shape": {"kind": "Cone"}})", ctx);
        FAIL() << "expected an error";
    } catch (const FieldError& e) {
        // The message must name both the field and the bad value, so that an author can find the
        // mistake in the record.
        EXPECT_NE(std::string(e.what()).find("shape"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Cone"), std::string::npos) << e.what();
    }
}

TEST(Renderer, WithoutAShapeItTakesTheCollidersOne) {
    World world;
    auto* boxed = world.CreateGameObject("crate")->AddComponent<MeshRenderer>();
    auto* box = boxed->gameObject().AddComponent<BoxCollider>();
    box->SetSize({2, 3, 4});
    box->SetCenter({0, 1.5f, 0});
    EXPECT_EQ(boxed->drawnShape().kind, RenderShape::Kind::Box);
    EXPECT_EQ(boxed->drawnShape().size, (Vector3{2, 3, 4}));
    EXPECT_EQ(boxed->drawnShape().center, (Vector3{0, 1.5f, 0}));

    auto* ball = world.CreateGameObject("ball")->AddComponent<MeshRenderer>();
    ball->gameObject().AddComponent<SphereCollider>()->SetRadius(0.25f);
    EXPECT_EQ(ball->drawnShape().kind, RenderShape::Kind::Sphere);
    // The size is the full extent along each axis, so a radius of 0.25 gives 2 * 0.25 = 0.5.
    EXPECT_EQ(ball->drawnShape().size, (Vector3{0.5f, 0.5f, 0.5f}));

    auto* log = world.CreateGameObject("log")->AddComponent<MeshRenderer>();
    auto* capsule = log->gameObject().AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3);
    capsule->SetDirection(CapsuleDirection::Z);
    EXPECT_EQ(log->drawnShape().kind, RenderShape::Kind::Capsule);
    // Across the axis the size is the diameter, 2 * 0.5 = 1; along Z it is the height as set, 3,
    // with no radius added.
    EXPECT_EQ(log->drawnShape().size, (Vector3{1, 1, 3})) << "the long axis is the collider's direction";

    auto* ghost = world.CreateGameObject("ghost")->AddComponent<MeshRenderer>();
    EXPECT_EQ(ghost->drawnShape().kind, RenderShape::Kind::None);
}

}  // namespace
}  // namespace engine
