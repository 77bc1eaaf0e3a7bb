/*
 * Shows the defeat panel and fades it in. Start publishes this manager in the static reference,
 * CallGameOverIfAny goes through that reference, and CallGameOver opens the panel to input before
 * starting the fade. A call before Start has run therefore finds no manager and does nothing.
 */
#include "game/flow/GameOverManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "engine/ui/CanvasGroup.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(GameOverManager)

void GameOverManager::Describe(engine::Fields& f) {
    f.Field("GameOver", GameOver);
    f.Field("canvasGroup", canvasGroup);
    f.Field("animator", animator);
    f.Method("CallGameOver", &GameOverManager::CallGameOver);
}

void GameOverManager::Start() { gameOverManager = engine::Ref<GameOverManager>(this); }

void GameOverManager::CallGameOverIfAny() {
    if (GameOverManager* manager = gameOverManager.Get()) manager->CallGameOver();
}

void GameOverManager::CallGameOver() {
    if (auto* panel = GameOver.Get()) panel->SetActive(true);
    if (auto* group = canvasGroup.Get()) {
        group->SetBlocksRaycasts(true);
        group->SetInteractable(true);
    }
    const auto* a = animator.Get();
    // The fade lasts half the current state on layer 0: a 2 s state gives 1 s.
    const float half = a ? a->GetCurrentStateInfo(0).length * 0.5f : 0.0f;
    FadeIn(half).Forget();
}

engine::Task GameOverManager::FadeIn(float seconds) {
    // A state of no length (or no animator) shows the panel at once instead of dividing by zero.
    for (float t = 0; seconds > 0 && t <= seconds;) {
        // The last step can overshoot: with seconds 0.5, t going from 0.49 to 0.51 gives alpha
        // 1.02, which the line after the loop sets back to 1.
        t += engine::Time::deltaTime();
        if (auto* group = canvasGroup.Get()) group->SetAlpha(t / seconds);
        co_await engine::Yield();
    }
    if (auto* group = canvasGroup.Get()) group->SetAlpha(1);
}

// Alpha is not tested, so this is already true while the fade is running.
bool GameOverManager::isShown() const {
    const auto* panel = GameOver.Get();
    const auto* group = canvasGroup.Get();
    return panel && panel->activeInHierarchy() && group && group->blocksRaycasts();
}

}  // namespace DefaultNamespace
