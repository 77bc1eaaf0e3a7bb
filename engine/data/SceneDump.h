#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class World;

// Writes objects as a scene file through the same field descriptions the loader reads, so a dump
// loads again into the same hierarchy, values and references. Ids are made from the names
// ("Enemy", "Enemy_2"); references inside the dump are {"ref": id}, references to objects outside
// it are written as none; assets are {"asset": path} (an asset made in code, with no file, as none).
// Template instances come out expanded.
class SceneDump {
public:
    static nlohmann::json DumpHierarchy(GameObject& root);
    static nlohmann::json DumpScene(World& world, int scene);
    static nlohmann::json DumpRoots(const std::vector<GameObject*>& roots);
};

inline nlohmann::json DumpHierarchy(GameObject& root) { return SceneDump::DumpHierarchy(root); }
inline nlohmann::json DumpScene(World& world, int scene) { return SceneDump::DumpScene(world, scene); }

}  // namespace engine
