#pragma once

#include <map>
#include <optional>
#include <string>

namespace DefaultNamespace {

// The scenes that go through the loading screen, by name, with their build indices: "Menu" 0,
// "Level_1".."Level_5" 2..6, "Bonus_Level" 7, "Bonus_Level_Zombies" 8. Build index 1 (the intro
// film) and "Creditos" are never loaded through the loader and are not here.
class BuildIndexScenesNames {
public:
    static const std::map<std::string, int> IndexLevel;

    static std::optional<int> BuildIndexOf(const std::string& sceneName);
    // The loading picture shown for a scene of the table: build index - 2, or 7 for the menu.
    static std::optional<int> LoadingPictureOf(const std::string& sceneName);
};

}  // namespace DefaultNamespace
