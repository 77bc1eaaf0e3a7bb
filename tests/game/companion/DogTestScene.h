#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "game/combat/ObjectCollectionAsset.h"
#include "game/companion/CallDogButton.h"
#include "game/companion/Firulais.h"

namespace CompanionTest {

// A 60 x 60 m floor with its top at y = 0 and a 6 x 6 m block 3 m high in its middle that the
// mesh cannot climb; a stand-in character, the dog built the way the level's "Firulais" is, and
// its call button, stepped at 60 frames a second.
class DogScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kBlockTop = 3.0f;

    engine::World world;
    engine::GameObject* player = nullptr;
    DefaultNamespace::Firulais* dog = nullptr;
    DefaultNamespace::CallDogButton* button = nullptr;
    std::shared_ptr<DefaultNamespace::ObjectCollectionAsset> gifts;

    void SetUp() override;

    // The dog with its ranges; `giftCount` prototypes tagged "Gift" make up its collection.
    void MakeDog(engine::Vector2 firstTime, engine::Vector2 laterTime, int giftCount = 0,
                 const engine::Vector3& at = engine::Vector3(-20, 0, -20));
    engine::GameObject* model() const;
    std::vector<engine::GameObject*> Gifts() const;

    bool RunUntil(const std::function<bool()>& done, double seconds);
    double Now() const;
};

}  // namespace CompanionTest
