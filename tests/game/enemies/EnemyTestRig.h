#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "game/combat/Health.h"
#include "game/combat/IDamagable.h"
#include "game/enemies/Enemy.h"

namespace EnemiesTest {

// Stands in for the story character: an object tagged "Player" whose hits go to its Health, with
// a record of every hit.
class TestPlayer : public engine::Behaviour, public DefaultNamespace::IDamagable {
    PB_COMPONENT(TestPlayer)
public:
    struct Hit {
        float damage;
        engine::GameObject* causer;
    };
    std::vector<Hit> hits;
    void TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) override;
};

// A 60 x 60 m floor with its top at y = 0 centred on the origin, a stand-in player and enemies
// built the way the enemy templates are, stepped at 60 frames a second.
class EnemyRig : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::World world;

    void SetUp() override;
    void TearDown() override;

    // The player stand-in at `position` (kinematic body and capsule, so detection volumes see it).
    engine::GameObject* MakePlayer(const engine::Vector3& position, float life = 100);
    TestPlayer* testPlayer() const;
    void MovePlayer(const engine::Vector3& position);

    // The parts every enemy has: body and capsule, agent, health, outline, two sources and the
    // "Deteccion" child with its sphere. `configure` sets authored values before the enemy wakes.
    template <class T>
    T* MakeEnemy(const engine::Vector3& position, float life, const std::function<void(T&)>& configure = {}) {
        world.BeginCreationBatch();
        engine::GameObject* root = MakeEnemyBody(position, life);
        T* enemy = root->AddComponent<T>();
        enemy->detectionTrigger = detectionOf(*root);
        enemy->audioSource = root->GetComponents<engine::AudioSource>()[0];
        enemy->alertSource = root->GetComponents<engine::AudioSource>()[1];
        if (configure) configure(*enemy);
        enemy->OnValidate();
        world.EndCreationBatch();
        return enemy;
    }

    // Frames until `done` holds, at most `seconds`; false when it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds);

    // The level's escape points (the game's flee selection) at these places.
    engine::GameObject* MakeFleeService(const std::vector<engine::Vector3>& points);

private:
    engine::GameObject* MakeEnemyBody(const engine::Vector3& position, float life);
    static Enemies::DetectionTrigger* detectionOf(engine::GameObject& root);
    engine::Ref<engine::GameObject> player_;
};

// The animator controller of an enemy body in the game's content.
std::shared_ptr<engine::AnimatorControllerAsset> ContentController(const std::string& name);

}  // namespace EnemiesTest
