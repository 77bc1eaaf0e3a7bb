#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

class ChickenHouse;

namespace BonusLevel {

class PlayerBL;

// The start of the chase: the farmer held and the controls dead until the loading screen is gone,
// four seconds of the presentation panel, its fade, then play and the countdown.
class StartGameBL : public engine::Behaviour {
    PB_COMPONENT(StartGameBL)
public:
    engine::Ref<ChickenHouse> chickenHouse;
    engine::Ref<engine::GameObject> bossPresentation;
    engine::Ref<engine::CanvasGroup> bossPresentationCanvasGroup;
    engine::Ref<engine::AudioSource> baseGameSource;
    engine::Ref<engine::CanvasGroup> canvasGroup;  // the controls
    float timeToHide = 0.5f;
    engine::Ref<PlayerBL> player;

    static constexpr float kPresentationSeconds = 4.0f;

    void Describe(engine::Fields& f) override;
    void Start() override;

    bool playing() const { return playing_; }

private:
    engine::Routine StartRoutine_();
    static bool LoaderWorking();

    bool playing_ = false;
};

}  // namespace BonusLevel
