/*
 * Checks that the current sky is found through the world made current, and that turning it changes
 * only its own material instance.
 */
#include "engine/render/Sky.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

TEST(Sky, TheScenesSkyTurnsOnItsOwnCopyOfTheMaterial) {
    World world;
    // Sky::Current takes no world, so the world under test has to be made current before it is
    // asked.
    world.MakeCurrent();
    auto shared = std::make_shared<Material>();
    shared->SetFloat("_Rotation", 15.0f);
    GameObject* o = world.CreateGameObject("Sky");
    auto* sky = o->AddComponent<Sky>();
    sky->SetSharedMaterial(shared);
    ASSERT_EQ(Sky::Current(), sky);
    EXPECT_FLOAT_EQ(sky->rotation(), 15.0f);
    sky->SetRotation(90.0f);
    EXPECT_FLOAT_EQ(sky->rotation(), 90.0f);
    EXPECT_FLOAT_EQ(sky->material().GetFloat("_Rotation"), 90.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Rotation"), 15.0f) << "the asset is never turned";
}

TEST(Sky, NoSkyWhenNoneIsEnabled) {
    World world;
    world.MakeCurrent();
    EXPECT_EQ(Sky::Current(), nullptr);
    auto* sky = world.CreateGameObject("Sky")->AddComponent<Sky>();
    EXPECT_EQ(Sky::Current(), sky);
    // Deactivating the object is enough to lose the current sky; the component need not be
    // removed.
    sky->gameObject().SetActive(false);
    EXPECT_EQ(Sky::Current(), nullptr);
}

}  // namespace
}  // namespace engine
