/*
 * Fills in and reveals the victory panel, then leaves it through the loading screen. ShowCanvas
 * has to run before GoToNextScene, because it stores the number from which the next scene's name
 * is built. The coins caught come from the HUD counter and the level's total from the coins asset,
 * and either may be absent.
 */
#include "game/flow/CanvasWin.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/CaratulaBTC.h"
#include "game/flow/CoinsPerLevelConfig.h"
#include "game/flow/FakeLoading.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(CanvasWin)

void CanvasWin::Describe(engine::Fields& f) {
    f.Field("caratulaBtc", caratulaBtc);
    f.Field("canvasGroup", canvasGroup);
    f.Field("audioSource", audioSource);
    f.Field("bitCoinQuantity", bitCoinQuantity);
    f.Field("coinsPerLevel", coinsPerLevel);
    f.Method("ShowCanvas", &CanvasWin::ShowCanvas);
    f.Method("GoToNextScene", &CanvasWin::GoToNextScene);
    f.Method("GoToMenu", &CanvasWin::GoToMenu);
}

void CanvasWin::ShowCanvas(int finishedLevel) {
    const int caught = caratulaBtc ? caratulaBtc->btcs : 0;
    // A level the coins asset has no row for shows the catch alone rather than reading past the rows.
    const std::optional<int> total = coinsPerLevel ? coinsPerLevel->CoinsIn(finishedLevel) : std::nullopt;
    if (auto* text = bitCoinQuantity.Get())
        text->SetText(std::to_string(caught) + (total ? "/" + std::to_string(*total) : std::string()));
    // Finishing level 2 stores 3, which GoToNextScene turns into "Level_3".
    level = finishedLevel + 1;
    if (auto* group = canvasGroup.Get()) {
        // Alpha only makes the panel visible; the other two settings let it take clicks and stop
        // them from reaching what lies behind.
        group->SetAlpha(1);
        group->SetBlocksRaycasts(true);
        group->SetInteractable(true);
    }
    if (auto* source = audioSource.Get()) source->Play();
}

void CanvasWin::GoToNextScene() {
    // The buttons go dead at the first press, while the panel stays visible under the loading
    // screen's fade.
    if (auto* group = canvasGroup.Get()) group->SetInteractable(false);
    FakeLoading::Request("Level_" + std::to_string(level));
}

void CanvasWin::GoToMenu() {
    if (auto* group = canvasGroup.Get()) group->SetInteractable(false);
    FakeLoading::Request("Menu");
}

// Interactability is left out on purpose of the test: a panel whose button was pressed still
// counts as shown.
bool CanvasWin::isShown() const {
    const auto* group = canvasGroup.Get();
    return group && group->alpha() >= 1.0f && group->blocksRaycasts();
}

}  // namespace DefaultNamespace
