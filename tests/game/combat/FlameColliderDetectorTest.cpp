/*
 * Checks that a trigger volume keeps a live count of the "Player" colliders inside it. Bodies are
 * placed in or out of the flame by setting their position, and a few frames are stepped before
 * each check so that physics can report the change. The count must rise per collider, not per
 * object, and fall again when a collider leaves, is disabled or is destroyed.
 */
#include "game/combat/FlameColliderDetector.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// The flame volume ahead of the flame-thrower: 0.4 to 4.8 m in front of him.
FlameColliderDetector* MakeFlame(World& world) {
    GameObject* o = world.CreateGameObject("Flame");
    o->transform().SetPosition({0, 1, 2.6f});
    auto* volume = o->AddComponent<BoxCollider>();
    volume->SetSize({1.2f, 1.2f, 4.4f});
    volume->SetIsTrigger(true);
    return o->AddComponent<FlameColliderDetector>();
}

// The body is kinematic, so it stays where the test puts it instead of falling out of the flame.
// An empty tag leaves the object untagged.
GameObject* MakeBody(World& world, const std::string& name, const std::string& tag, const Vector3& at) {
    GameObject* o = world.CreateGameObject(name);
    if (!tag.empty()) o->SetTag(tag);
    o->transform().SetPosition(at);
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    o->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    return o;
}

TEST(FlameColliderDetector, CountsThePlayersCollidersInsideTheFlame) {
    World world;
    FlameColliderDetector* flame = MakeFlame(world);
    GameObject* player = MakeBody(world, "Player", "Player", {0, 1, 10});
    // This body is inside the flame from the start, so a count of 0 shows that its tag keeps it
    // out.
    MakeBody(world, "Enemy", "Enemy", {0, 1, 2});
    world.StepFrames(3);
    EXPECT_EQ(flame->hittingCount, 0);

    player->transform().SetPosition({0, 1, 3});
    world.StepFrames(3);
    EXPECT_EQ(flame->hittingCount, 1);

    // A second "Player" collider on the same object counts on its own; an untagged child does not.
    auto* feet = player->AddComponent<SphereCollider>();
    feet->SetRadius(0.2f);
    GameObject* hand = world.CreateGameObject("Hand", player);
    hand->AddComponent<SphereCollider>()->SetRadius(0.1f);
    world.StepFrames(3);
    EXPECT_EQ(flame->hittingCount, 2);

    player->transform().SetPosition({0, 1, 10});
    world.StepFrames(3);
    EXPECT_EQ(flame->hittingCount, 0);
}

TEST(FlameColliderDetector, CountFallsWhenAColliderInsideIsSwitchedOffOrRemoved) {
    World world;
    FlameColliderDetector* flame = MakeFlame(world);
    // Both bodies lie within the flame's 0.4 to 4.8 m, at 3 and 1.5 m, which gives the starting
    // count of 2.
    GameObject* player = MakeBody(world, "Player", "Player", {0, 1, 3});
    GameObject* other = MakeBody(world, "Chase", "Player", {0, 1, 1.5f});
    world.StepFrames(3);
    ASSERT_EQ(flame->hittingCount, 2);

    player->GetComponent<CapsuleCollider>()->SetEnabled(false);
    world.StepFrames(3);
    EXPECT_EQ(flame->hittingCount, 1);

    world.Destroy(other);
    world.StepFrames(3);
    EXPECT_EQ(flame->hittingCount, 0);
}

}  // namespace

