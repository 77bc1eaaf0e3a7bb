/*
 * Fills one level button with its coin count. The cell's number comes from its place among its
 * siblings and is set at load and again in Awake; Start then looks that number up in the save data
 * and in the coin table. The padlock and the press are left to UI_LevelSelection, which reads
 * level, goToLevelButton and blocker from the cell.
 */
#include "game/flow/UI_LevelCell.h"

#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/CoinsPerLevelConfig.h"
#include "game/flow/SaveGame.h"

namespace Menu {

PB_REGISTER_COMPONENT(UI_LevelCell)

void UI_LevelCell::Describe(engine::Fields& f) {
    f.Field("level", level);
    f.Field("coinsPerLevelConfig", coinsPerLevelConfig);
    f.Field("goToLevelButton", goToLevelButton);
    f.Field("bitCoinText", bitCoinText);
    f.Field("levelText", levelText);
    f.Field("blocker", blocker);
}

// Sibling indices start at 0, so the first cell is level 1. This overwrites a stored level, and
// reordering the cells renumbers them.
void UI_LevelCell::TakeLevelFromPlace() { level = transform().GetSiblingIndex() + 1; }

void UI_LevelCell::OnValidate() {
    TakeLevelFromPlace();
    // The range test comes first, so a cell past the last level reports that alone and not a
    // missing coin row as well.
    if (!Save::SaveData::IsStoryLevel(level))
        engine::Log::Error("UI_LevelCell '" + gameObject().name() + "' is cell " + std::to_string(level) +
                           "; only levels 1 to 5 exist, so it stays locked");
    else if (coinsPerLevelConfig && !coinsPerLevelConfig->CoinsIn(level))
        engine::Log::Error("UI_LevelCell '" + gameObject().name() + "': coinsPerLevelConfig has no row for level " +
                           std::to_string(level));
}

void UI_LevelCell::Awake() { TakeLevelFromPlace(); }

std::string UI_LevelCell::CoinsLabel(int collected, int available) {
    // 3 of 12 is red and 12 of 12 green; a level holding 0 coins is green at once, as 0 is not
    // below 0.
    const char* colour = collected < available ? "red" : "green";
    return std::string("<color=") + colour + ">" + std::to_string(collected) + "</color>/" + std::to_string(available);
}

void UI_LevelCell::Start() {
    const Save::SaveData* data = Save::SaveGame::Data();
    const std::optional<int> collected = data ? data->CoinsOf(level) : std::nullopt;
    const std::optional<int> available = coinsPerLevelConfig ? coinsPerLevelConfig->CoinsIn(level) : std::nullopt;
    if (!collected || !available) return;  // reported at load, or no save state in this scene
    if (auto* text = bitCoinText.Get()) text->SetText(CoinsLabel(*collected, *available));
}

}  // namespace Menu
