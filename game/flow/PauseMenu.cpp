/*
 * Switches a canvas group and the global time scale together to pause and resume. ShowMenu and
 * HideMenu set opposite values, while GoToMenu leaves both as they are and only requests the
 * scene. The group is optional: without one, time still stops and resumes.
 */
#include "game/flow/PauseMenu.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/FakeLoading.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(PauseMenu)

void PauseMenu::Describe(engine::Fields& f) {
    f.Field("canvasGroup", canvasGroup);
    f.Method("ShowMenu", &PauseMenu::ShowMenu);
    f.Method("HideMenu", &PauseMenu::HideMenu);
    f.Method("GoToMenu", &PauseMenu::GoToMenu);
}

void PauseMenu::Update() {
    // The key only opens the panel; pressing it again while paused sets the same values once more.
    if (world().input().GetKeyDown("p")) ShowMenu();
}

void PauseMenu::ShowMenu() {
    if (auto* group = canvasGroup.Get()) {
        group->SetAlpha(1);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    engine::Time::SetTimeScale(0);
}

void PauseMenu::HideMenu() {
    if (auto* group = canvasGroup.Get()) {
        group->SetAlpha(0);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    // Time goes back to 1, not to a scale that was in force before the pause.
    engine::Time::SetTimeScale(1);
}

// Time stays stopped until the loading screen puts it back after the load.
void PauseMenu::GoToMenu() { FakeLoading::Request("Menu"); }

bool PauseMenu::isShown() const {
    const auto* group = canvasGroup.Get();
    return group && group->alpha() > 0.0f && group->blocksRaycasts();
}

}  // namespace DefaultNamespace
