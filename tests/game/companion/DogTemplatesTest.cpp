// The dog and its call button as the story levels carry them (templates/companion/Firulais.json and
// templates/ui/CallDogButton.json), beside the story character, with Level_1's gift.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/combat/AmmoPickup.h"
#include "game/combat/HealthPickup.h"
#include "game/companion/CallDogButton.h"
#include "game/companion/Firulais.h"
#include "game/player/Player.h"
#include "tests/game/GameContent.h"

using DefaultNamespace::Firulais;
using engine::Vec3;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Places the character, the dog and the call button in one world, each from its own template. The
// content is declared before the world, so it is set up first and outlives it.
class DogTemplatesTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    engine::World world;
    engine::GameObject* player = nullptr;
    Firulais* dog = nullptr;
    engine::Button* call = nullptr;

    void SetUp() override {
        // A fixed seed makes the random waits repeat from run to run.
        engine::Random::InitState(4);
        world.MakeCurrent();
        engine::NavMeshGeometry floor;
        // The navigation floor and the ground collider describe the same slab: half extents 30,
        // 0.5, 30 here and full size 60, 1, 60 below, both centred at y -0.5, so the top lies at
        // 0. A change to one needs the same change to the other.
        floor.AddBox(Vector3(0, -0.5f, 0), Vector3(30, 0.5f, 30), engine::Rotation::Identity(), true);
        ASSERT_TRUE(world.GetSystem<engine::NavigationSystem>().Build(floor));

        world.BeginCreationBatch();
        engine::GameObject* ground = world.CreateGameObject("Suelo");
        ground->SetLayer(engine::Layers::NameToLayer("Ground"));
        ground->transform().SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(60, 1, 60));
        player = engine::Instantiate(world, engine::TemplateRef::FromFile("templates/Player.json"), Vector3(6, 0, 4),
                                     engine::Rotation::Identity());
        ASSERT_TRUE(player);
        engine::GameObject* dogObject = engine::Instantiate(world, engine::TemplateRef::FromFile("templates/companion/Firulais.json"),
                                                            Vector3(-20, 0, -20), engine::Rotation::Identity());
        ASSERT_TRUE(dogObject);
        dog = dogObject->GetComponent<Firulais>();
        // The templates are instantiated separately, so the dog's player and the button's dog are
        // linked here, before the batch closes.
        dog->player = &player->transform();
        auto gift = engine::AssetDatabase::Load("assets/collections/Gift_L1.json");
        ASSERT_TRUE(gift.asset) << gift.error;
        // The cast yields null if the file holds another kind of asset.
        dog->SetPickupsCollection(std::dynamic_pointer_cast<DefaultNamespace::ObjectCollectionAsset>(gift.asset));
        engine::GameObject* button = engine::Instantiate(world, engine::TemplateRef::FromFile("templates/ui/CallDogButton.json"),
                                                         Vector3(0, 0, 0), engine::Rotation::Identity());
        ASSERT_TRUE(button);
        button->GetComponent<DefaultNamespace::CallDogButton>()->firulais = dog;
        call = button->GetComponent<engine::Button>();
        world.EndCreationBatch();
    }
    // Steps the world until the condition holds, testing it before each frame and once after the
    // last. 5 s allows at most 300 steps; 0 s tests once without stepping. The result tells
    // whether the condition was met in time.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
            if (done()) return true;
            world.Step(kFrame);
        }
        return done();
    }
};

TEST_F(DogTemplatesTest, AVisitLeavesLevelOnesGiftWhereTheCharacterStoodAtTheCall) {
    EXPECT_FALSE(call->interactable());
    // Level_1's first visit comes 25 to 35 s in.
    world.RunFor(24.9);
    EXPECT_FALSE(call->interactable());
    // The 24.9 s already run plus 10.2 s reach 35.1 s, just past the latest start of the visit.
    ASSERT_TRUE(RunUntil([&] { return call->interactable(); }, 10.2));
    EXPECT_TRUE(dog->dogModel->activeSelf());
    // Copied before the press, since the character is moved later on.
    const Vector3 stood = player->transform().position();
    ASSERT_TRUE(call->Click());
    EXPECT_FALSE(call->interactable());
    // The character walks off; its gifts are left where it stood at the call.
    world.RunFor(0.6);
    // Twelve units is well beyond the 3 allowed below, so gifts dropped around the new position
    // would fail the check. The move waits 0.6 s so that the delayed call has reached the dog
    // first.
    player->transform().SetPosition(stood + Vector3(0, 0, 12));
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Leaving; }, 10));
    // Both kinds of pickup go into one list, so the 2 expected is the total in the world, whatever
    // the mix.
    std::vector<engine::GameObject*> gifts;
    for (auto* a : world.FindObjectsOfType<AmmoPickup>()) gifts.push_back(&a->gameObject());
    for (auto* h : world.FindObjectsOfType<HealthPickup>()) gifts.push_back(&h->gameObject());
    ASSERT_EQ(gifts.size(), 2u);
    for (engine::GameObject* g : gifts) EXPECT_LT(Vec3::HorizontalDistance(g->transform().position(), stood), 3.0f);
    // The visit ends when the model is hidden, and the button must not light up again with it.
    ASSERT_TRUE(RunUntil([&] { return !dog->dogModel->activeSelf(); }, 5));
    EXPECT_FALSE(call->interactable());
}

}  // namespace
