/*
 * Puts a trigger sphere that filters by tag into a small world and checks which objects it
 * reports, and how its radius can be widened, set and reset. MakeVolume builds the sphere and
 * hooks both of its events to the shared reports list; MakeWalker adds kinematic capsules. A test
 * then moves a walker or changes the sphere, steps the world so that physics can notice, and
 * compares the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/DetectionTrigger.h"

using namespace engine;
using Enemies::DetectionTrigger;

namespace {

struct DetectionTriggerTest : ::testing::Test {
    std::vector<std::string> reports;  // outlives the world, whose teardown still reports exits
    World world;

    DetectionTrigger* MakeVolume(float radius) {
        world.BeginCreationBatch();
        GameObject* o = world.CreateGameObject("Deteccion");
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        // Set before the DetectionTrigger is added: this is the radius that
        // originalColliderRange() later gives and ResetViewRange() returns to.
        sphere->SetRadius(radius);
        auto* trigger = o->AddComponent<DetectionTrigger>();
        trigger->SetTagToDetect("Player");
        world.EndCreationBatch();
        trigger->OnTargetEnter.Add("log", [this](Transform* t) { reports.push_back("enter " + t->gameObject().name()); });
        trigger->OnTargetExit.Add("log", [this](Transform* t) { reports.push_back("exit " + t->gameObject().name()); });
        return trigger;
    }
    GameObject* MakeWalker(const char* name, const char* tag, const Vector3& at) {
        GameObject* o = world.CreateGameObject(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        // Kinematic, so gravity and contacts don't move the walker from where the test puts it.
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        o->AddComponent<CapsuleCollider>();
        return o;
    }
};

}  // namespace

TEST_F(DetectionTriggerTest, ReportsOnlyObjectsWithItsTag) {
    MakeVolume(3);
    GameObject* player = MakeWalker("Player", "Player", Vector3(10, 0, 0));
    GameObject* enemy = MakeWalker("Otro", "Enemy", Vector3(-10, 0, 0));
    // These frames pass with both walkers outside the radius of 3, so the later enter is a real
    // crossing.
    world.StepFrames(2);
    player->transform().SetPosition(Vector3(1, 0, 0));
    enemy->transform().SetPosition(Vector3(-1, 0, 0));
    world.StepFrames(3);
    player->transform().SetPosition(Vector3(10, 0, 0));
    enemy->transform().SetPosition(Vector3(-10, 0, 0));
    world.StepFrames(3);
    // Comparing the whole list also proves the order, and that Otro, which made the same trip,
    // left no line.
    EXPECT_EQ(reports, (std::vector<std::string>{"enter Player", "exit Player"}));
}

TEST_F(DetectionTriggerTest, ResetReturnsToTheCreationRadiusWhateverChangedItSince) {
    DetectionTrigger* trigger = MakeVolume(3);
    trigger->ExpandViewRange(8);
    EXPECT_FLOAT_EQ(trigger->thisCollider()->radius(), 8);
    // ChangeRange sets the radius outright, even downwards from 8 to 5, and leaves the remembered
    // 3 alone.
    trigger->ChangeRange(5);
    EXPECT_FLOAT_EQ(trigger->thisCollider()->radius(), 5);
    EXPECT_FLOAT_EQ(trigger->originalColliderRange(), 3);
    trigger->ResetViewRange();
    EXPECT_FLOAT_EQ(trigger->thisCollider()->radius(), 3);
}

TEST_F(DetectionTriggerTest, WideningKeepsTheLargerRange) {
    DetectionTrigger* trigger = MakeVolume(3);
    trigger->ChangeRange(500);  // the boss arena's reach
    // Widening acts as a maximum: 60 against 500 keeps 500, while after the reset 8 against 3
    // gives 8.
    trigger->ExpandViewRange(60);
    EXPECT_FLOAT_EQ(trigger->thisCollider()->radius(), 500);
    trigger->ResetViewRange();
    trigger->ExpandViewRange(8);
    EXPECT_FLOAT_EQ(trigger->thisCollider()->radius(), 8);
}

TEST_F(DetectionTriggerTest, WideningTheSphereReportsAnObjectItNowReaches) {
    DetectionTrigger* trigger = MakeVolume(3);
    // At distance 6 the walker is outside radius 3 and inside 8. It doesn't move, so both reports
    // come from the radius alone.
    MakeWalker("Player", "Player", Vector3(6, 0, 0));
    world.StepFrames(3);
    EXPECT_TRUE(reports.empty());
    trigger->ExpandViewRange(8);
    world.StepFrames(3);
    trigger->ResetViewRange();
    world.StepFrames(3);
    EXPECT_EQ(reports, (std::vector<std::string>{"enter Player", "exit Player"}));
}

TEST_F(DetectionTriggerTest, ActivateColliderTurnsTheVolumeOffAndOn) {
    DetectionTrigger* trigger = MakeVolume(3);
    MakeWalker("Player", "Player", Vector3(1, 0, 0));
    world.StepFrames(3);
    // Switching the collider off with the player inside must count as an exit, and switching it on
    // again as a fresh enter.
    trigger->ActivateCollider(false);
    world.StepFrames(3);
    trigger->ActivateCollider(true);
    world.StepFrames(3);
    EXPECT_EQ(reports, (std::vector<std::string>{"enter Player", "exit Player", "enter Player"}));
}

TEST_F(DetectionTriggerTest, AddingItToAnObjectWithoutASphereAddsATriggerSphere) {
    GameObject* o = world.CreateGameObject("Deteccion");
    o->AddComponent<DetectionTrigger>();
    auto* sphere = o->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
}
