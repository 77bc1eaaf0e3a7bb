#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game/flow/SaveMethod.h"

namespace Save {

// The one in-memory save state: read from the store once by GetValues, and written through to the
// store on every change. Readers read the public fields directly.
class SaveData {
public:
    static constexpr int kStoryLevels = 5;

    float brightnessValue = 0;
    float soundValue = 0;
    // (level, best coins); after GetValues exactly levels 1 to 5 in order, so position level - 1
    // holds level `level`.
    std::vector<std::pair<int, int>> btcPerLevel;
    int lastLevelCleared = 0;

    void GetValues();
    // The caller sets the field first.
    void SaveBrightness();
    void SaveSoundValue();
    // Records a count in memory and in the store; it does not compare (callers save only a better one).
    void SaveBTCPerLevel(int level, int btcs);
    // Does not compare either: callers save only a higher level.
    void SaveLevelLastLevelCleared(int level);

    // The stored best coins of a story level; none for a level outside 1..5.
    std::optional<int> CoinsOf(int level) const;
    static bool IsStoryLevel(int level) { return level >= 1 && level <= kStoryLevels; }

private:
    std::optional<SaveMethod> saveMethod;
};

}  // namespace Save
