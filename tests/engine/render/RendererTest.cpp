#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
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
    for (Renderer* r : std::initializer_list<Renderer*>{hurt, other, prop}) r->SetSharedMaterial(shared);

    hurt->material().SetColor(kRed);
    hurt->material().SetFloat("_ScaleFactor", 3.0f);
    EXPECT_EQ(hurt->material().color(), kRed);
    EXPECT_EQ(other->material().color(), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(other->material().GetFloat("_ScaleFactor"), 1.5f);
    EXPECT_EQ(shared->color(), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FALSE(prop->hasMaterialInstance());

    // The instance stays this renderer's until the shared material is replaced.
    Material* instance = &hurt->material();
    hurt->material().SetColor(kWhite);
    EXPECT_EQ(&hurt->material(), instance);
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
    EXPECT_EQ(b->material().color(), kWhite);
    EXPECT_TRUE(a->castShadows());
}

}  // namespace
}  // namespace engine
