#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/TaskCancellationSource.h"

namespace BonusLevel {
class PlayerBL;
}

// The end of the chase: the controls go dead, the farmer is held for good (with his victory pose
// on a win), and the win screen fades in two seconds later, or the lose screen at once.
class EndGame : public engine::Behaviour {
    PB_COMPONENT(EndGame)
public:
    engine::Ref<BonusLevel::PlayerBL> playerBL;
    engine::Ref<engine::CanvasGroup> winCanvasGroup;
    engine::Ref<engine::CanvasGroup> loseCanvasGroup;  // its object carries the game-over manager
    engine::Ref<engine::CanvasGroup> generalCanvas;

    static constexpr float kWinPause = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;

    void Describe(engine::Fields& f) override;
    void OnDestroy() override;

    void VictoryCondition(bool playerWon);

private:
    engine::Task EndSequence(bool playerWon);
    void ShowGameOver();

    Core::TaskCancellationSource cancellationSource;
};
