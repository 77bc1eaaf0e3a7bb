// The dog of "El Barrio" as the level carries it: its first visit 25 to 35 s in, the HUD's call
// button lit, and Level_1's gift left where the character stood when it was called; the timeline
// tells the visit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/InputDriver.h"
#include "app/PlaySession.h"
#include "app/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/combat/AmmoPickup.h"
#include "game/combat/HealthPickup.h"
#include "game/companion/Firulais.h"
#include "game/player/Player.h"
#include "tests/game/GameContent.h"

using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(Level1Dog, AVisitLeavesItsGiftWhereTheCharacterStoodAtTheCall) {
    gamecontent::GameContent content;
    engine::World world;
    engine::Random::InitState(1);
    std::string error;
    ASSERT_TRUE(app::LoadNamedScene(world, "Level_1", error)) << error;
    std::vector<std::string> lines;
    app::Timeline timeline(world, [&](const std::string& line) { lines.push_back(line); });
    auto step = [&] {
        world.Step(kDt);
        timeline.AfterFrame();
    };
    step();
    auto* dog = world.FindFirstObjectOfType<DefaultNamespace::Firulais>();
    auto* player = world.FindFirstObjectOfType<Script::Player>();
    engine::GameObject* callObject = world.Find(app::InputDriver::kCallDog);
    ASSERT_TRUE(dog && player && callObject);
    auto* call = callObject->GetComponent<engine::Button>();
    ASSERT_TRUE(call);
    // Pickups already in the level are not the dog's.
    const size_t placed = world.FindObjectsOfType<AmmoPickup>().size() + world.FindObjectsOfType<HealthPickup>().size();

    double lit = -1;
    for (int i = 0; i < 40 * 60 && lit < 0; ++i) {
        step();
        if (call->interactable()) lit = world.time().time;
    }
    ASSERT_GE(lit, 25.0);
    ASSERT_LE(lit, 35.2);
    EXPECT_TRUE(dog->dogModel->activeSelf());

    const Vector3 stood = player->transform().position();
    ASSERT_TRUE(call->Click());
    EXPECT_FALSE(call->interactable());
    for (int i = 0; i < 36; ++i) step();
    // The character steps away; the dog still runs to the spot of the call.
    player->transform().SetPosition(stood + Vector3(0, 0, 8));
    if (auto* body = player->GetComponent<engine::Rigidbody>()) body->SetVelocity(Vector3(0, 0, 0));
    for (int i = 0; i < 12 * 60 && dog->phase() != DefaultNamespace::Firulais::Phase::Leaving; ++i) step();
    ASSERT_EQ(dog->phase(), DefaultNamespace::Firulais::Phase::Leaving);

    std::vector<engine::GameObject*> gifts;
    for (auto* a : world.FindObjectsOfType<AmmoPickup>())
        if (engine::Vec3::HorizontalDistance(a->transform().position(), stood) < 3) gifts.push_back(&a->gameObject());
    for (auto* h : world.FindObjectsOfType<HealthPickup>())
        if (engine::Vec3::HorizontalDistance(h->transform().position(), stood) < 3) gifts.push_back(&h->gameObject());
    EXPECT_EQ(gifts.size(), 2u) << "Gift_L1: 20 bullets and 15 health";
    EXPECT_EQ(world.FindObjectsOfType<AmmoPickup>().size() + world.FindObjectsOfType<HealthPickup>().size(), placed + 2);

    // The timeline: it shows up, is called, drops both gifts, leaves; in that order, once each.
    std::vector<std::string> visit;
    for (const auto& l : lines)
        for (const char* part : {"Firulais shows up at", "Firulais called", "dropped Ammo20_L1", "dropped Health15", "Firulais leaves"})
            if (l.find(part) != std::string::npos) visit.push_back(part);
    EXPECT_EQ(visit, (std::vector<std::string>{"Firulais shows up at", "Firulais called", "dropped Ammo20_L1",
                                               "dropped Health15", "Firulais leaves"}));
}

}  // namespace
