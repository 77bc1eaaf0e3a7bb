/*
 * Plays the ending once the verdict is known. VictoryCondition creates a cancellation source and
 * starts EndSequence, which disables the controls, stops the farmer and then fades in the matching
 * screen. The waits in the sequence hang on that source, and OnDestroy destroys it so that the
 * sequence does not outlive the component.
 */
#include "game/bonus/EndGame.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"
#include "game/bonus/PlayerBL.h"
#include "game/flow/GameOverManager.h"

PB_REGISTER_COMPONENT(EndGame)

void EndGame::Describe(engine::Fields& f) {
    f.Field("playerBL", playerBL);
    f.Field("winCanvasGroup", winCanvasGroup);
    f.Field("loseCanvasGroup", loseCanvasGroup);
    f.Field("generalCanvas", generalCanvas);
    f.Method("VictoryCondition", &EndGame::VictoryCondition);
}

void EndGame::OnDestroy() { cancellationSource.Destroy(); }

void EndGame::VictoryCondition(bool playerWon) {
    // Must come before EndSequence, whose waits use this source.
    cancellationSource.CreateCancellationSource();
    EndSequence(playerWon).Forget();
}

void EndGame::ShowGameOver() {
    // The lose screen's object carries the game's defeat panel.
    engine::CanvasGroup* lose = loseCanvasGroup.Get();
    if (!lose) return;
    auto* manager = lose->GetComponent<DefaultNamespace::GameOverManager>();
    engine::GameObject* panel = manager ? manager->GameOver.Get() : nullptr;
    if (!panel) {
        engine::Log::Warning("EndGame '" + gameObject().name() + "': no GameOverManager with a GameOver panel on the lose screen");
        return;
    }
    panel->SetActive(true);
}

engine::Task EndGame::EndSequence(bool playerWon) {
    if (auto* controls = generalCanvas.Get()) {
        controls->SetInteractable(false);
        controls->SetBlocksRaycasts(false);
    }
    if (auto* farmer = playerBL.Get()) {
        farmer->StopPlayer(true);
        if (playerWon) farmer->PlayerWon();
    }
    // One reference serves both outcomes from here on; only the pause and the defeat panel differ.
    engine::Ref<engine::CanvasGroup> screen = playerWon ? winCanvasGroup : loseCanvasGroup;
    if (playerWon) {
        co_await engine::Delay(kWinPause, cancellationSource);
    } else {
        ShowGameOver();
    }
    if (!screen) {
        engine::Log::Warning("EndGame '" + gameObject().name() + "': no screen to show the result on");
        co_return;
    }
    // Clicks are caught from the start of the fade, but the screen's own buttons answer only after
    // it.
    screen->SetBlocksRaycasts(true);
    float timeToShow = kFadeSeconds;
    while (timeToShow > 0) {
        timeToShow -= engine::Time::deltaTime();
        // With 0.5 s left alpha is 0, with 0.25 s it is 0.5, at 0 it is 1. The factor 2 is 1 /
        // kFadeSeconds, so the two must change together. The last step can overshoot 1, which the
        // final SetAlpha corrects.
        if (auto* s = screen.Get()) s->SetAlpha(1 - 2 * timeToShow);
        co_await engine::Yield(cancellationSource);
    }
    if (auto* s = screen.Get()) {
        s->SetAlpha(1);
        s->SetInteractable(true);
    }
}
