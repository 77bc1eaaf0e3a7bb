#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/routines/Task.h"
#include "game/core/TaskCancellationSource.h"

namespace engine {
class AudioSource;
class CanvasGroup;
}  // namespace engine

namespace Menu {

class UI_LevelCell;

// The level selection: level n is open when the saved last level cleared is at least n - 1, so a
// fresh installation opens levels 1 and 2. Pressing an open cell makes the screen stop taking
// presses at once, fades it out and loads that level through the loading screen.
class UI_LevelSelection : public engine::Behaviour {
    PB_COMPONENT(UI_LevelSelection)
public:
    engine::Ref<engine::AudioSource> sourceToPlay;
    float timeToWait = 0;
    engine::Ref<engine::CanvasGroup> selectionCanvasGroup;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const std::vector<engine::Ref<UI_LevelCell>>& cells() const { return levelsCell; }
    static bool IsOpen(int level, int lastLevelCleared) { return lastLevelCleared >= level - 1; }

private:
    void GoToLevel(int level);
    engine::Task GoToLevelTask(int level);

    std::vector<engine::Ref<UI_LevelCell>> levelsCell;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    Core::TaskCancellationSource cancellationSource;
};

}  // namespace Menu
