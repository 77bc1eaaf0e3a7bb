/*
 * Checks that the reach check names pickups the character cannot get to and stays silent when all
 * is well. Each test starts from the loaded Arena with its navigation mesh prepared, then leaves
 * the scene alone, moves one pickup far off, or walls one in, and reads the returned list of
 * messages. Moving a pickup needs no further preparation here, but added colliders do: the mesh is
 * marked dirty and prepared again before the check.
 */
#include "app/ReachCheck.h"

#include <gtest/gtest.h>

#include "app/PlaySession.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/combat/Pickable.h"
#include "tests/game/GameContent.h"

using engine::Vector3;

namespace {

class ReachCheckTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    engine::World world;

    void SetUp() override {
        engine::Random::InitState(1);
        std::string error;
        ASSERT_TRUE(app::LoadNamedScene(world, "Arena", error)) << error;
        world.GetSystem<engine::NavigationSystem>().Prepare();
    }
    Pickable& APickup() { return *world.FindObjectsOfType<Pickable>().front(); }
    void Wall(const Vector3& at, const Vector3& size) {
        auto* box = world.CreateGameObject("Pen")->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->transform().SetPosition(at);
    }
};

TEST_F(ReachCheckTest, TheArenaAsAuthoredIsSound) {
    // Without a pickup in the scene the empty result below would prove nothing.
    ASSERT_FALSE(world.FindObjectsOfType<Pickable>().empty());
    EXPECT_TRUE(app::ReachCheck::Unreachable(world).empty());
}

TEST_F(ReachCheckTest, APlaceOffTheMeshIsNamed) {
    Pickable& pickup = APickup();
    pickup.transform().SetPosition(Vector3(200, 0, 200));
    const auto found = app::ReachCheck::Unreachable(world);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("pickup \"" + pickup.gameObject().name() + "\" at (200.0, 200.0) is not on the navigation mesh"),
              std::string::npos)
        << found[0];
}

TEST_F(ReachCheckTest, APlaceWalledInIsNamed) {
    // A closed pen of four walls in a corner of the arena, with the pickup inside it.
    const Vector3 pen(9, 0, -9);
    // Walls one unit thick centred 2.5 from the middle leave a room 4 units wide, and their length
    // of 6 closes the corners.
    Wall(pen + Vector3(0, 1, 2.5f), Vector3(6, 2, 1));
    Wall(pen + Vector3(0, 1, -2.5f), Vector3(6, 2, 1));
    Wall(pen + Vector3(2.5f, 1, 0), Vector3(1, 2, 6));
    Wall(pen + Vector3(-2.5f, 1, 0), Vector3(1, 2, 6));
    auto& nav = world.GetSystem<engine::NavigationSystem>();
    // SetUp prepared the mesh before the walls existed, so it has to be marked dirty for Prepare
    // to take them in.
    nav.MarkDirty();
    nav.Prepare();
    Pickable& pickup = APickup();
    pickup.transform().SetPosition(pen);
    const auto found = app::ReachCheck::Unreachable(world);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("cannot be reached from the character's start"), std::string::npos) << found[0];
}

}  // namespace
