/*
 * Runs the opening of the level as one coroutine launched from Start. It stops the player and the
 * controls before the first wait, polls the loader once a frame, shows the panel, fades it and
 * gives back control in the reverse order. Each reference is looked up anew at its use, so an
 * unset one skips its own step and the sequence still reaches the end, where playing_ turns true.
 */
#include "game/bonus/StartGameBL.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"
#include "game/bonus/ChickenHouse.h"
#include "game/bonus/PlayerBL.h"
#include "game/flow/FakeLoading.h"

namespace BonusLevel {

PB_REGISTER_COMPONENT(StartGameBL)

void StartGameBL::Describe(engine::Fields& f) {
    f.Field("chickenHouse", chickenHouse);
    f.Field("bossPresentation", bossPresentation);
    f.Field("bossPresentationCanvasGroup", bossPresentationCanvasGroup);
    f.Field("baseGameSource", baseGameSource);
    f.Field("canvasGroup", canvasGroup);
    f.Field("timeToHide", timeToHide);
    f.Field("player", player);
}

void StartGameBL::Start() { StartRoutine(StartRoutine_()); }

// A scene started without the loader (directly, or in a test) has no loading screen to wait for.
bool StartGameBL::LoaderWorking() { return DefaultNamespace::FakeLoading::IsBusy(); }

engine::Routine StartGameBL::StartRoutine_() {
    if (auto* music = baseGameSource.Get()) music->Play();
    if (auto* controls = canvasGroup.Get()) controls->SetInteractable(false);
    if (auto* farmer = player.Get()) farmer->StopPlayer(true);

    while (LoaderWorking()) co_await engine::NextFrame();

    if (auto* panel = bossPresentation.Get()) panel->SetActive(true);
    co_await engine::Seconds(kPresentationSeconds);

    float currentTime = 0;
    while (currentTime < timeToHide) {
        currentTime += engine::Time::deltaTime();
        // Time is added before the alpha is set, so the last step can overshoot: with timeToHide
        // 0.5 and frames of 0.3 s the alpha goes to 0.4 and then to -0.2.
        if (auto* fade = bossPresentationCanvasGroup.Get()) fade->SetAlpha(1 - currentTime / timeToHide);
        co_await engine::NextFrame();
    }
    // Lands on exactly 0 after such an overshoot, and is the only write when timeToHide is zero or
    // less and the loop, with its division, is skipped.
    if (auto* fade = bossPresentationCanvasGroup.Get()) fade->SetAlpha(0);
    if (auto* farmer = player.Get()) farmer->StopPlayer(false);
    if (auto* controls = canvasGroup.Get()) controls->SetInteractable(true);
    if (auto* house = chickenHouse.Get()) house->StartTimer();
    playing_ = true;
}

}  // namespace BonusLevel
