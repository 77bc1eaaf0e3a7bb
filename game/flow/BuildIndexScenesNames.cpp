/*
 * Looks up build indices by scene name and derives from them which picture the loading screen
 * shows.
 */
#include "game/flow/BuildIndexScenesNames.h"

namespace DefaultNamespace {

const std::map<std::string, int> BuildIndexScenesNames::IndexLevel = {
    {"Menu", 0},    {"Level_1", 2},     {"Level_2", 3}, {"Level_3", 4}, {"Level_4", 5},
    {"Level_5", 6}, {"Bonus_Level", 7}, {"Bonus_Level_Zombies", 8},
};

std::optional<int> BuildIndexScenesNames::BuildIndexOf(const std::string& sceneName) {
    auto it = IndexLevel.find(sceneName);
    if (it == IndexLevel.end()) return std::nullopt;
    return it->second;
}

std::optional<int> BuildIndexScenesNames::LoadingPictureOf(const std::string& sceneName) {
    std::optional<int> index = BuildIndexOf(sceneName);
    if (!index) return std::nullopt;
    // Level_1 has index 2 and gets picture 0, Bonus_Level_Zombies has 8 and gets 6. Menu would get
    // -2, so it takes 7, the first number the others leave free.
    const int picture = *index - 2;
    return picture < 0 ? 7 : picture;
}

}  // namespace DefaultNamespace
