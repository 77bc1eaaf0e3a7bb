/*
 * Reports the course of a run by polling: each call of AfterFrame compares the world with what the
 * last call remembered and hands say_ a line for each difference. A change undone between two
 * calls leaves no line. The watchers run in a fixed order, which is also the order of the lines
 * within a frame.
 */
#include "app/FlowTimeline.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/math/Format.h"
#include "game/flow/CanvasWin.h"
#include "game/flow/FakeLoading.h"
#include "game/flow/GameOverManager.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/SaveGame.h"
#include "game/flow/UI_LevelCell.h"
#include "game/flow/UI_LevelSelection.h"

namespace app {

namespace {
// Several panels of one type count as one, and none at all counts as hidden, so a panel that
// vanishes with its scene is still reported as hidden.
template <class T>
bool AnyShown(engine::World& world) {
    for (T* t : world.FindObjectsOfType<T>())
        if (t->isShown()) return true;
    return false;
}
}  // namespace

void FlowTimeline::WatchPanel(const char* what, bool shown, bool& was) {
    if (shown != was) say_(std::string(what) + (shown ? " panel shown" : " panel hidden"));
    was = shown;
}

void FlowTimeline::WatchSaves() {
    Save::SaveGame* game = Save::SaveGame::Instance.Get();
    if (!game) return;
    const Save::SaveData& d = game->saveData;
    if (game != saveGame_.Get()) {  // a new save state: what it read is not a save
        saveGame_ = engine::Ref<Save::SaveGame>(game);
        saved_ = {d.brightnessValue, d.soundValue, d.lastLevelCleared, d.btcPerLevel};
        return;
    }
    // The values are compared unrounded but printed with two decimals, so a tiny change can print
    // the same number again.
    auto fixed = [](float v) { return engine::Format::Fixed(v, 2); };
    if (d.brightnessValue != saved_.brightness) say_("saved BrightnessValue=" + fixed(d.brightnessValue));
    if (d.soundValue != saved_.sound) say_("saved SoundValue=" + fixed(d.soundValue));
    if (d.lastLevelCleared != saved_.lastLevelCleared) say_("saved LastLevelCleared=" + std::to_string(d.lastLevelCleared));
    for (const auto& [level, coins] : d.btcPerLevel) {
        bool same = false;
        // Level and coins must both match. With {1, 5} remembered, {1, 7} and {2, 3} give a line
        // each; an entry that disappears gives none.
        for (const auto& old : saved_.coins) same = same || (old.first == level && old.second == coins);
        if (!same) say_("saved Level" + std::to_string(level) + "=" + std::to_string(coins));
    }
    saved_ = {d.brightnessValue, d.soundValue, d.lastLevelCleared, d.btcPerLevel};
}

void FlowTimeline::WatchLevelSelections() {
    for (Menu::UI_LevelSelection* selection : world_.FindObjectsOfType<Menu::UI_LevelSelection>()) {
        if (selection->cells().empty()) continue;  // not opened yet: it reads the progress on its first frame
        // Index and generation together identify the object, so a new selection that reuses an old
        // index is told again, while one already told is skipped.
        const uint64_t key = (uint64_t(selection->handle().index) << 32) | selection->handle().generation;
        if (!selectionsTold_.insert(key).second) continue;
        std::string line = "levels:";
        for (const auto& ref : selection->cells()) {
            const Menu::UI_LevelCell* cell = ref.Get();
            if (!cell) continue;
            const auto* blocker = cell->blocker.Get();
            const auto* coins = cell->bitCoinText.Get();
            // "levels:" has 7 characters, so the first cell follows a space and later ones a
            // comma: "levels: 1 open, 2 locked".
            line += (line.size() > 7 ? ", " : " ") + std::to_string(cell->level) +
                    (blocker && blocker->activeSelf() ? " locked" : " open") + (coins ? " " + coins->plainText() : "");
        }
        say_(line);
    }
}

void FlowTimeline::AfterFrame() {
    if (const bool busy = DefaultNamespace::FakeLoading::IsBusy(); busy != loading_) {
        loading_ = busy;
        if (busy) say_("loading screen for " + DefaultNamespace::FakeLoading::Instance->sceneToLoad);
        else say_("loading screen done");
    }
    WatchPanel("victory", AnyShown<DefaultNamespace::CanvasWin>(world_), victory_);
    WatchPanel("defeat", AnyShown<DefaultNamespace::GameOverManager>(world_), defeat_);
    WatchPanel("pause", AnyShown<DefaultNamespace::PauseMenu>(world_), pausePanel_);
    // Only a time scale of exactly zero is a pause; slow motion is not. This is tracked apart from
    // the pause panel.
    if (const bool paused = world_.time().timeScale == 0.0f; paused != paused_) {
        paused_ = paused;
        say_(paused ? "paused" : "resumed");
    }
    WatchSaves();
    WatchLevelSelections();
}

}  // namespace app
