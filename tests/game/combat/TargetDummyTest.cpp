/*
 * Checks a practice enemy that can be damaged, selected and killed. Damage lowers its Health,
 * selection switches an outline on a child object, and death takes it off the enemy layer at once
 * while the object itself is removed later. The fixture tests use a dummy put together by hand;
 * the last test loads the JSON template and lets a TargetSelection find it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/GameContent.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Outline.h"
#include "game/player/TargetSelection.h"
#include "game/SweepTestScene.h"
#include "game/combat/TargetDummy.h"

using namespace engine;
using DefaultNamespace::Health;
using engine::Outline;
using DefaultNamespace::TargetDummy;

namespace {

// Builds a dummy with 30 life at (0, 0, 3), its sphere centred one unit up. The creation batch
// stays open until the life, the outlined child and the dummy component are all in place. The raw
// pointers are good only until the dummy is removed from the world, which happens some time after
// its death.
struct TargetDummyTest : ::testing::Test {
    World world;
    GameObject* object = nullptr;
    Health* health = nullptr;
    TargetDummy* dummy = nullptr;
    Outline* outline = nullptr;

    void SetUp() override {
        world.BeginCreationBatch();
        object = world.CreateGameObject("TargetDummy");
        object->SetLayer(sweeptest::kEnemyLayer);
        object->transform().SetPosition({0, 0, 3});
        object->AddComponent<SphereCollider>()->SetCenter({0, 1, 0});
        health = object->AddComponent<Health>();
        health->life = 30;
        outline = world.CreateGameObject("Model", object)->AddComponent<Outline>();
        dummy = object->AddComponent<TargetDummy>();
        world.EndCreationBatch();
    }
};

}  // namespace

TEST_F(TargetDummyTest, DamageGoesToItsHealth) {
    dummy->TakeDamage(12, nullptr);
    EXPECT_EQ(health->life, 18);
}

TEST_F(TargetDummyTest, HighlightFollowsSelection) {
    EXPECT_FALSE(outline->enabled());
    dummy->OnSelect();
    EXPECT_TRUE(dummy->isSelected());
    EXPECT_TRUE(outline->enabled());
    dummy->OnUnSelect();
    dummy->OnUnSelect();  // a lost target is unselected twice
    EXPECT_FALSE(dummy->isSelected());
    EXPECT_FALSE(outline->enabled());
}

TEST_F(TargetDummyTest, DeathLeavesTheEnemyLayerAtOnceAndRemovesItLater) {
    dummy->OnSelect();
    dummy->TakeDamage(50, nullptr);
    EXPECT_FALSE(dummy->isSelected());
    EXPECT_FALSE(outline->enabled());
    EXPECT_EQ(object->layer(), 0);
    // A dead dummy refuses selection even when asked directly.
    dummy->OnSelect();
    EXPECT_FALSE(dummy->isSelected());
    // The Ref tests false once its object is destroyed, where the raw pointer would dangle.
    // Removal must come later than 1.0 s and no later than 2.1 s after the death.
    Ref<GameObject> ref(object);
    world.RunFor(1.0);
    EXPECT_TRUE(ref);
    world.RunFor(1.1);
    EXPECT_FALSE(ref);
}

TEST_F(TargetDummyTest, DeadDummyIsLetGoByTheSweepAndGoesDark) {
    GameObject* player = world.CreateGameObject("Player");
    auto* selection = player->AddComponent<DefaultNamespace::TargetSelection>();
    selection->colliderRay = sweeptest::CharacterSweep(player);
    world.StepFrames(2);
    ASSERT_TRUE(selection->GetCurrentTarget().hasData);
    EXPECT_TRUE(outline->enabled());
    selection->GetCurrentTarget().damagable->TakeDamage(100, player);
    // Twelve frames are about 0.2 s, well before the removal timed in the test above. The target
    // is therefore lost while the object still exists, and reading its outline is still valid.
    world.StepFrames(12);
    EXPECT_FALSE(selection->GetCurrentTarget().hasData);
    EXPECT_FALSE(outline->enabled());
}

TEST(TargetDummy, TemplateIsASelectableDamagableEnemyThatTheSweepFinds) {
    gamecontent::GameContent content;
    World world;
    GameObject* player = world.CreateGameObject("Player");
    auto* selection = player->AddComponent<DefaultNamespace::TargetSelection>();
    selection->colliderRay = sweeptest::CharacterSweep(player);
    // The mask is built from the layer's name, the same name that the template's layer is checked
    // against below.
    selection->colliderRay.layerMask = LayerMask::Of(Layers::NameToLayer("Enemy"));
    GameObject* dummy = Instantiate(TemplateRef::FromFile("templates/TargetDummy.json"), {0, 0, 3}, Rotation::Identity());
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->layer(), Layers::NameToLayer("Enemy"));
    EXPECT_TRUE(dummy->CompareTag("Enemy"));
    EXPECT_NE(dummy->GetComponent<CapsuleCollider>(), nullptr);
    ASSERT_NE(dummy->GetComponent<Health>(), nullptr);
    EXPECT_EQ(dummy->GetComponent<Health>()->life, 100);
    auto* outline = dummy->GetComponentInChildren<Outline>(true);
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->enabled());

    world.StepFrames(2);
    DefaultNamespace::TargetData t = selection->GetCurrentTarget();
    ASSERT_TRUE(t.hasData);
    EXPECT_EQ(t.transform.Get(), &dummy->transform());
    EXPECT_EQ(t.damagable.Get(), dummy->GetComponent<TargetDummy>());
    EXPECT_TRUE(outline->enabled());
}
