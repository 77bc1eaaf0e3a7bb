#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// How navigation meshes are baked and agents sized.
struct NavigationSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;  // degrees
    float stepHeight = 0.4f;
};

// content/build.json: the scenes in build order, the tags, the layer names and which layers collide,
// and the navigation settings.
//   {"scenes": [ {"name": "Menu"}, {"name": "Intro", "file": "scenes/Intro.json"},
//                {"name": "Bonus_Level_Zombies", "navigation": {"agentRadius": 0.5}}, ... ],
//    "tags": ["Player", "Enemy"],
//    "layers": {"Ground": 8, "Player": 9},
//    "collisions": {"Player": ["Default", "Ground", "Enemy"], "Enemy": ["Default", "Ground", "Player"]},
//    "navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "maxSlope": 30, "stepHeight": 0.3}}
// A scene's build index is its place in the list; its file defaults to "scenes/<name>.json".
// "layers" adds to the built-in names (0 "Default" ...). In "collisions" a listed layer collides
// only with the layers it lists, a layer left out collides with everything, and a pair collides
// when both sides allow it; a layer that lists another which does not list it back is an error.
class BuildSettings {
public:
    struct Scene {
        std::string name;
        std::string file;
        std::optional<NavigationSettings> navigation;
    };

    std::vector<Scene> scenes;
    std::vector<std::string> tags;
    std::vector<std::pair<int, std::string>> layers;  // index, name
    // Bit b of collides[a]: layers a and b collide. All set when the file has no "collisions".
    std::array<uint32_t, 32> collides;
    NavigationSettings navigation;

    BuildSettings();

    // "build.json" under the content root. On failure `error` names the file and the entry.
    static bool Load(std::string_view path, BuildSettings& out, std::string& error);
    static bool Parse(const nlohmann::json& document, const std::string& display, BuildSettings& out, std::string& error);

    // Sets the engine's layer names, collision matrix and tags.
    void Apply() const;

    int IndexOf(std::string_view name) const;  // -1 when not in the list
    const Scene* Find(std::string_view name) const;
    NavigationSettings NavigationFor(int buildIndex) const;
};

}  // namespace engine
