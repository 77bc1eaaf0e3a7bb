#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/bonus/ChickenBL.h"
#include "game/bonus/ChickenHouse.h"
#include "game/bonus/ChickensPointsBL.h"
#include "game/bonus/EndGame.h"
#include "game/bonus/PlayerBL.h"
#include "tests/game/GameContent.h"

namespace ChaseTest {

// A small farm built in code the way "La Granja" is: a floor, the farmer with his body, capsule,
// animator and arms, the camera rig, flight points, chickens with their sensing spheres and grab
// capsules, the coop's trigger with its nests, labels and the end screens. 60 frames a second.
class ChaseScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    gamecontent::GameContent content;
    engine::World world;
    BonusLevel::PlayerBL* farmer = nullptr;
    engine::GameObject* rig = nullptr;
    BonusLevel::ChickensPointsBL* points = nullptr;
    ChickenHouse* house = nullptr;
    EndGame* end = nullptr;
    engine::Text* timerLabel = nullptr;
    engine::Text* counterLabel = nullptr;
    engine::CanvasGroup* controls = nullptr;
    engine::CanvasGroup* winScreen = nullptr;
    engine::CanvasGroup* loseScreen = nullptr;
    engine::GameObject* prototype = nullptr;  // the replacement chicken

    void SetUp() override;

    // The farmer at `at`, facing +z.
    BonusLevel::PlayerBL* MakeFarmer(const engine::Vector3& at);
    // The point set "Puntos" with these children, in order.
    BonusLevel::ChickensPointsBL* MakePoints(const std::vector<engine::Vector3>& at);
    BonusLevel::ChickenBL* MakeChicken(const engine::Vector3& at, engine::GameObject* parent = nullptr);
    // The coop's trigger (3 x 2 x 4 m) at `at` with `nests` slots behind it, the labels and the end.
    ChickenHouse* MakeHouse(const engine::Vector3& at, int nests, float minutes, int toWin);

    bool RunUntil(const std::function<bool()>& done, double seconds);
    // Pushes the stick so the farmer walks toward `target` until he is within `reach`.
    bool WalkTo(const engine::Vector3& target, float reach, double seconds);
    void Stick(float h, float v);
    std::vector<BonusLevel::ChickenBL*> LooseChickens() const;
};

}  // namespace ChaseTest
