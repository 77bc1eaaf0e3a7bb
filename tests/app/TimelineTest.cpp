// The timeline's lines for the events of a run, in a small scene made in code.

#include "app/Timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TemplateRef.h"
#include "game/combat/GrenadeWeapon.h"
#include "game/combat/Health.h"
#include "game/combat/PistolWeapon.h"
#include "game/player/Player.h"
#include "tests/game/GameContent.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The timeline is declared after the world and the lines it uses, so it is built last and
// destroyed first.
class TimelineTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    engine::World world;
    std::vector<std::string> lines;
    // The first ten characters of each line are cut off so that the tests compare the event text
    // alone; substr would throw on a shorter line.
    app::Timeline timeline{world, [this](const std::string& l) { lines.push_back(l.substr(10)); }};

    // The world steps first, because AfterFrame reports what happened during the frame just
    // finished.
    void Frame() {
        world.StepFrames(1, kDt);
        timeline.AfterFrame();
    }
    bool Said(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::string All() const {
        std::string s;
        for (auto& l : lines) s += l + "\n";
        return s;
    }
};

TEST_F(TimelineTest, TellsEachHitWithWhatDealtItThenTheDeathAndTheRemoval) {
    auto* fighter = world.CreateGameObject("Knife");
    auto* health = fighter->AddComponent<DefaultNamespace::Health>();
    health->life = 20;
    auto* mine = world.CreateGameObject("Mine");
    Frame();
    // Starting from 20, the life left is 15, then 11, then 0 after the next frame's 11 damage.
    health->ReduceLife(5, engine::Ref<engine::GameObject>(mine));
    health->ReduceLife(4);  // two hits in one frame stay two lines
    Frame();
    health->ReduceLife(11, engine::Ref<engine::GameObject>(mine));
    Frame();
    world.Destroy(fighter);
    Frame();
    // The whole list is compared, so the removal of the dead fighter must add no line after the
    // death.
    EXPECT_EQ(lines, (std::vector<std::string>{"Knife took 5 damage from Mine (15 left)",
                                               "Knife took 4 damage from nothing (11 left)",
                                               "Knife took 11 damage from Mine (0 left)", "Knife died"}))
        << All();
}

TEST_F(TimelineTest, AWeaponIsNamedWithWhoHoldsIt) {
    auto* player = world.CreateGameObject("Player");
    player->AddComponent<Script::Player>();
    // The pistol hangs below Hand, not directly below Player, so the holder has to be found
    // further up than the parent.
    auto* hand = world.CreateGameObject("Hand", player);
    auto* pistol = world.CreateGameObject("Pistola", hand);
    pistol->AddComponent<DefaultNamespace::PistolWeapon>();
    auto* stray = world.CreateGameObject("Pistola");
    stray->AddComponent<DefaultNamespace::PistolWeapon>();
    EXPECT_EQ(app::Timeline::CauserName(pistol), "Player's Pistola");
    EXPECT_EQ(app::Timeline::CauserName(stray), "Pistola");
    EXPECT_EQ(app::Timeline::CauserName(nullptr), "nothing");
}

TEST_F(TimelineTest, TellsGrenadesThrownAndGoingOff) {
    auto* thrower = world.CreateGameObject("Grenadier");
    Frame();
    auto* copy = engine::Instantiate(world, engine::TemplateRef::FromFile("templates/Grenade.json"), {2, 0.5f, 3},
                                     engine::Quaternion(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<DefaultNamespace::GrenadeWeapon>()->ThrowGrenade({0, 0, 1}, 0, 14, "Player", 3.5f,
                                                                       engine::Ref<engine::GameObject>(thrower));
    Frame();
    EXPECT_TRUE(Said("Grenadier threw a grenade from (2.0, 3.0)")) << All();
    // 150 frames at 60 a second are 2.5 seconds, by which time the grenade must have exploded, at
    // the same place it was thrown from.
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_TRUE(Said("grenade exploded at (2.0, 3.0)")) << All();
}

TEST_F(TimelineTest, PickupsPlacedAreNotDropsButTakingThemIsTold) {
    auto pickup = engine::TemplateRef::FromFile("templates/pickups/Health15.json");
    auto* placed = engine::Instantiate(world, pickup, {1, 0, 1}, engine::Quaternion(1, 0, 0, 0));
    // This frame separates the two: a pickup already there at the first frame counts as placed,
    // one that appears later as dropped.
    Frame();
    auto* dropped = engine::Instantiate(world, pickup, {-4, 0, 2}, engine::Quaternion(1, 0, 0, 0));
    Frame();
    // The name is copied before Destroy because the object may be gone once the frame has run.
    const std::string placedName = placed->name();
    world.Destroy(placed);
    Frame();
    EXPECT_EQ(lines, (std::vector<std::string>{"dropped " + dropped->name() + " at (-4.0, 2.0)",
                                               "picked up " + placedName + " at (1.0, 1.0)"}))
        << All();
}

}  // namespace
