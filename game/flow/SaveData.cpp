/*
 * Keeps the save values in memory and passes changes on to SaveMethod. GetValues fills the fields
 * from the store, and the save methods write one value each, creating saveMethod if GetValues has
 * not run.
 */
#include "game/flow/SaveData.h"


namespace Save {

void SaveData::GetValues() {
    saveMethod.emplace();
    // Clearing first makes a repeated call rebuild the five pairs instead of appending five more.
    btcPerLevel.clear();
    brightnessValue = saveMethod->LoadBrightnessValue();
    soundValue = saveMethod->LoadSoundValue();
    lastLevelCleared = saveMethod->GetLastLevelCleared();
    for (int level = 1; level <= kStoryLevels; ++level) btcPerLevel.emplace_back(level, saveMethod->GetBTCPerLevel(level));
}

// A state that was never loaded still writes through: the method is made on first need.
void SaveData::SaveBrightness() {
    if (!saveMethod) saveMethod.emplace();
    saveMethod->SaveBrightnessValue(brightnessValue);
}

void SaveData::SaveSoundValue() {
    if (!saveMethod) saveMethod.emplace();
    saveMethod->SaveSoundValue(soundValue);
}

void SaveData::SaveBTCPerLevel(int level, int btcs) {
    if (!saveMethod) saveMethod.emplace();
    bool found = false;
    for (auto& pair : btcPerLevel) {
        if (pair.first != level) continue;
        pair.second = btcs;
        found = true;
        break;
    }
    // Reached when GetValues has not filled the list; pairs then stand in the order they were
    // saved.
    if (!found) btcPerLevel.emplace_back(level, btcs);
    saveMethod->SaveBTCPerLevel(level, btcs);
}

void SaveData::SaveLevelLastLevelCleared(int level) {
    if (!saveMethod) saveMethod.emplace();
    lastLevelCleared = level;
    saveMethod->SaveLastLevelCleared(level);
}

std::optional<int> SaveData::CoinsOf(int level) const {
    if (!IsStoryLevel(level)) return std::nullopt;
    const size_t at = static_cast<size_t>(level - 1);
    // Level 3 is expected at index 2. If it was the only level saved into an empty list, it sits
    // at index 0, and the scan below finds it.
    if (at < btcPerLevel.size() && btcPerLevel[at].first == level) return btcPerLevel[at].second;
    for (const auto& pair : btcPerLevel)
        if (pair.first == level) return pair.second;
    return std::nullopt;
}

}  // namespace Save
