#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/combat/ObjectCollectionAsset.h"

namespace DefaultNamespace {

// The companion dog. Now and then it turns up a few steps from the character and waits; once
// called it runs to where the character stood, leaves every gift of its collection there, runs
// off and vanishes, and the next visit comes a random pause later.
class Firulais : public engine::Behaviour {
    PB_COMPONENT(Firulais)
public:
    enum class Phase { Hidden, Placing, Waiting, Running, Dropping, Leaving };

    engine::Ref<engine::NavMeshAgent> navigationAgent;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::GameObject> dogModel;
    engine::Ref<engine::Animator> animator;
    engine::Vector2 randomTimeToAppearFirstTime{5, 5};  // seconds, x = min, y = max, within 5..50
    engine::Vector2 randomTimeToAppear{5, 5};
    engine::Ref<engine::AudioSource> audioSource;  // the bark on arrival

    // Raised each time the dog becomes visible.
    engine::Event<> OnFirulaisAppears;

    // A placement gives up after this many frames without a point at the character's height; the
    // visit is then skipped and the next one comes a pause later.
    static constexpr int kPlacementTries = 60;
    // A run that cannot get within reach of the character's spot ends at the end of its path, or
    // after this long at the latest.
    static constexpr float kRunTimeout = 20.0f;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;

    // The call button's press: remembered until the dog acts on it.
    void CallDog() { wasDogCalled = true; }
    bool IsCalled() const { return wasDogCalled; }
    Phase phase() const { return phase_; }
    float randomTimeToAppearValue() const { return randomTimeToAppearValue_; }
    // Where the character stood when the dog set off toward it.
    const engine::Vector3& playerPosition() const { return playerPosition_; }

    void SetPickupsCollection(std::shared_ptr<ObjectCollectionAsset> collection) { pickupsCollection = std::move(collection); }

private:
    engine::Routine VisitRoutine();
    // Warps the agent to a random point minDistance..maxDistance around `base` on the ground.
    void WarpNear(const engine::Vector3& base, float minDistance, float maxDistance);
    bool AtPlayerHeight() const;
    bool Arrived() const;
    void PlayState(const char* state);
    void SetDestination(const engine::Vector3& point);
    void DropGifts();

    std::shared_ptr<ObjectCollectionAsset> pickupsCollection;
    bool wasDogCalled = false;
    Phase phase_ = Phase::Hidden;
    float randomTimeToAppearValue_ = 0;
    float currentTimeToAppear = 0;
    double runStarted_ = 0;
    engine::Vector3 playerPosition_{0, 0, 0};
};

}  // namespace DefaultNamespace
