/*
 * Locks or opens the level cells under this object from the saved progress and carries out the
 * change to a chosen level. Start gathers the cells and gives each open one a press handler; a
 * press runs GoToLevelTask, which blocks input, plays the sound, fades and then requests the
 * scene. The waits of that task use the cancellation source created in Start and destroyed in
 * OnDestroy.
 */
#include "game/flow/UI_LevelSelection.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/FakeLoading.h"
#include "game/flow/SaveGame.h"
#include "game/flow/UI_LevelCell.h"

namespace Menu {

PB_REGISTER_COMPONENT(UI_LevelSelection)

void UI_LevelSelection::Describe(engine::Fields& f) {
    f.Field("sourceToPlay", sourceToPlay);
    f.Field("timeToWait", timeToWait);
    f.Field("selectionCanvasGroup", selectionCanvasGroup);
}

void UI_LevelSelection::Awake() { canvasGroup = GetComponent<engine::CanvasGroup>(); }

void UI_LevelSelection::Start() {
    cancellationSource.CreateCancellationSource();
    const Save::SaveData* data = Save::SaveGame::Data();
    if (!data) engine::Log::Warning("UI_LevelSelection on '" + gameObject().name() + "': no save state; only the first levels open");
    // Without save data the value 1 opens levels 1 and 2 (1 >= 2 - 1) and keeps 3 locked.
    const int lastLevelCleared = data ? data->lastLevelCleared : 1;
    levelsCell.clear();
    for (UI_LevelCell* cell : GetComponentsInChildren<UI_LevelCell>(true)) {
        levelsCell.emplace_back(cell);
        // Relies on the cell having numbered itself in OnValidate or Awake before this runs.
        const int level = cell->level;
        const bool open = Save::SaveData::IsStoryLevel(level) && IsOpen(level, lastLevelCleared);
        if (open) {
            if (auto* button = cell->goToLevelButton.Get())
                button->onClick.Add("level " + std::to_string(level), [self = engine::Ref<UI_LevelSelection>(this), level] {
                    // The handler keeps a Ref instead of a bare pointer, so a press does nothing
                    // once this object no longer resolves.
                    if (auto* s = self.Get()) s->GoToLevel(level);
                });
        }
        if (auto* blocker = cell->blocker.Get()) blocker->SetActive(!open);
    }
}

void UI_LevelSelection::OnDestroy() { cancellationSource.Destroy(); }

void UI_LevelSelection::GoToLevel(int level) { GoToLevelTask(level).Forget(); }

engine::Task UI_LevelSelection::GoToLevelTask(int level) {
    if (auto* group = selectionCanvasGroup.Get()) group->SetInteractable(false);
    if (auto* group = canvasGroup.Get()) group->SetInteractable(false);
    if (auto* source = sourceToPlay.Get()) source->Play();
    bool faded = false;
    // The fade runs at one alpha unit per second whatever timeToWait is. With 2 the screen is
    // transparent for the second half; with 0.5 loading starts at about half alpha; with 0 the
    // loop is skipped.
    for (float t = 0; t < timeToWait;) {
        t += engine::Time::deltaTime();
        // From one second on alpha is pinned to 0, because 1 - t would go negative.
        if (t >= 1) {
            faded = true;
            if (auto* group = canvasGroup.Get()) group->SetAlpha(0);
        }
        if (!faded)
            if (auto* group = canvasGroup.Get()) group->SetAlpha(1 - t);
        co_await engine::Yield(cancellationSource);
    }
    DefaultNamespace::FakeLoading::Request("Level_" + std::to_string(level));
}

}  // namespace Menu
