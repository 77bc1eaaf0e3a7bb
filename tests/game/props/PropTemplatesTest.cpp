// The prop templates and the props on the game's own templates, loaded as a level loads them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/props/FreeZombie_EyesGlow.h"
#include "game/props/RotateObjectSphere.h"
#include "tests/game/GameContent.h"

namespace {

// Puts one template into the world at the origin, unturned. When the file gives no template it
// records a failure and returns null, so callers check the result with ASSERT_NE. The check in
// here is an EXPECT because gtest's ASSERT macros return without a value and can't be used in a
// function that returns one.
engine::GameObject* Load(engine::World& world, const std::string& file) {
    engine::TemplateRef source = engine::TemplateRef::FromFile(file);
    EXPECT_TRUE(source) << file;
    return source ? engine::Instantiate(world, source, {0, 0, 0}, engine::Rotation::Identity()) : nullptr;
}

TEST(PropTemplates, ZombieEyesGlowOnRunnersAndBrutesButNotOnWalkers) {
    // Declared before the world and therefore destroyed after it, as in the other tests here.
    gamecontent::GameContent content;
    engine::World world;
    struct Case {
        const char* file;
        bool glows;
    };
    // The three zombies share one world. The trace names the file in each failure, and a failed
    // ASSERT ends the test without trying the remaining cases.
    for (Case c : {Case{"Zombie_Walker", false}, Case{"Zombie_Runner", true}, Case{"Zombie_Brute", true}}) {
        SCOPED_TRACE(c.file);
        engine::GameObject* zombie = Load(world, std::string("templates/enemies/") + c.file + ".json");
        ASSERT_NE(zombie, nullptr);
        // The eyes script and the body renderer sit on the Model child, while the animator checked
        // at the end is on the root.
        engine::Transform* model = zombie->transform().Find("Model");
        ASSERT_NE(model, nullptr);
        auto* eyes = model->gameObject().GetComponent<FreeZombie_EyesGlow>();
        ASSERT_NE(eyes, nullptr);
        auto* body = model->gameObject().GetComponent<engine::Renderer>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(eyes->BodyMaterials.front(), body->sharedMaterial()) << "its own body's material";
        EXPECT_EQ(body->material().IsKeywordEnabled("_EMISSION"), c.glows);
        EXPECT_TRUE(zombie->GetComponent<engine::Animator>()->hasController());
    }
}

TEST(PropTemplates, TheCreatureJumpsOutOfItsTemplateAndThePlushToySpins) {
    gamecontent::GameContent content;
    engine::World world;
    engine::GameObject* creature = Load(world, "templates/props/Cipitio.json");
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature->layer(), engine::Layers::NameToLayer("Prop"));
    ASSERT_NE(creature->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(creature->GetComponent<engine::Rigidbody>()->mass(), 20);
    auto* animator = creature->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetTrigger("Jump");
    // Frames have to pass before the state is read, as the animator changes state when it updates.
    // A second later the jump must have given way to Run with no further trigger.
    world.StepFrames(2);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Jump");
    world.RunFor(1.0);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Run");

    engine::GameObject* toy = Load(world, "templates/props/Premio_Peluche.json");
    ASSERT_NE(toy, nullptr);
    EXPECT_NE(toy->GetComponent<RotateObjectSphere>(), nullptr);
    EXPECT_NE(toy->GetComponent<engine::Renderer>()->drawnShape().kind, engine::RenderShape::Kind::None);
}

TEST(PropTemplates, EveryPickupModelSpins) {
    gamecontent::GameContent content;
    engine::World world;
    int checked = 0;
    // Reading the folder itself covers a new pickup template without a change to this test. The
    // listing uses the full content path, while Load is given the path from the content root.
    for (auto& entry : std::filesystem::directory_iterator(std::string(PB_CONTENT_DIR) + "/templates/pickups")) {
        std::string file = "templates/pickups/" + entry.path().filename().string();
        SCOPED_TRACE(file);
        engine::GameObject* pickup = Load(world, file);
        ASSERT_NE(pickup, nullptr);
        engine::Transform* model = pickup->transform().Find("Modelo");
        ASSERT_NE(model, nullptr);
        auto* spin = model->gameObject().GetComponent<RotateObjectSphere>();
        ASSERT_NE(spin, nullptr);
        // The templates set their own speed: 120 degrees a second is a full turn in 3 s, where the
        // component's default is 100.
        EXPECT_EQ(spin->rotationSpeed, (engine::Vector3{0, 120, 0}));
        ++checked;
    }
    // Without this an empty folder would pass, since the loop would check nothing.
    EXPECT_GT(checked, 0);
}

}  // namespace
