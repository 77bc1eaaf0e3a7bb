#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/routines/Task.h"

namespace engine {
class ParticleSystem;
}
namespace Script {
class Player;
}

namespace DefaultNamespace {

class CaratulaBTC;
class CanvasWin;

// The end of a won story level: the coin record and the progress are saved when better, the
// character celebrates with confetti, and after 4 s the victory panel shows. `level` is the number
// of this story level, 1 to 5; another number is reported when the scene loads, and then nothing
// is saved for it.
class GameEnding : public engine::Behaviour {
    PB_COMPONENT(GameEnding)
public:
    static constexpr float kCelebrationSeconds = 4.0f;

    int level = 0;
    engine::Ref<Script::Player> player;
    engine::Ref<engine::ParticleSystem> playerWinConfetti;
    engine::Ref<CaratulaBTC> btcCaratula;
    engine::Ref<CanvasWin> canvasWin;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;

    // Fire and forget: saves, celebrates, shows the victory panel.
    void FinishGame();
    // Saves only (the last level saves before its closing sequence).
    void PreSaveLastGame();

private:
    engine::Task FinishGameTask();
};

}  // namespace DefaultNamespace
