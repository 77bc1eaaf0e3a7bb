#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateRef.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

class EndGame;

namespace BonusLevel {
class ChickenBL;
class ChickensPointsBL;
}  // namespace BonusLevel

// The coop: the countdown on the HUD, the deliveries through its door with the counter, a new
// chicken for each one delivered, and the result when the time is up (never before).
class ChickenHouse : public engine::Behaviour {
    PB_COMPONENT(ChickenHouse)
public:
    engine::Ref<engine::Text> timer;
    engine::Ref<engine::Text> chickenCounter;
    engine::Ref<BonusLevel::ChickensPointsBL> chickensPointsBL;
    engine::TemplateRef chickenBL;  // the replacement chicken
    engine::Ref<EndGame> endGame;
    engine::Ref<engine::Transform> dentPointsParent;  // its children are the nests
    engine::Ref<engine::ParticleSystem> particleSystemEnterChicken;
    engine::Ref<engine::AudioSource> audioSourceEnterChicken;
    float timeRemaining = 10;  // authored in minutes, seconds from creation on
    bool timerIsRunning = false;
    int grabbedChickenCount = 0;
    int grabbedChickenToWin = 10;

    // A chicken put in its nest, then the chicken that took its place (none when no start point).
    engine::Event<BonusLevel::ChickenBL*> OnChickenDelivered;
    engine::Event<BonusLevel::ChickenBL*> OnChickenReplaced;
    // The time is up: true for a win.
    engine::Event<bool> OnResult;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void StartTimer() { timerIsRunning = true; }
    bool resultDecided() const { return resultDecided_; }
    bool playerWon() const { return playerWon_; }

    // "{0:00}:{1:00}" of whole minutes and seconds.
    static std::string FormatTime(float seconds);

private:
    void DisplayTime(float seconds);

    std::vector<engine::Ref<engine::Transform>> dentPoints;
    int currentPoint = 0;
    bool resultDecided_ = false;
    bool playerWon_ = false;
};
