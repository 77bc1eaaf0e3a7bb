#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/data/LoadResult.h"

namespace engine {

class GameObject;
class TemplateFile;
class World;

// Builds scene files (content/scenes/*.json) and template files (content/templates/*.json) into a
// world.
//
// A scene file:
//   {"objects": [ object, ... ]}
// An object (every key but "id" may be left out):
//   {"id": "player", "name": "Player", "tag": "Player", "layer": "Player" or 9, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [ {"type": "Health", "enabled": true, "maxHealth": 100, ...fields...} ],
//    "children": [ object, ... ]}
// Ids are unique within a file and may not hold "/". A template file is one such object; its ids
// are local to the file.
//
// A template instance, in a scene or in another template:
//   {"template": "templates/Enemy.json", "id": "enemy_3",
//    "name", "tag", "layer", "active", "position", "rotation", "scale":   replace the template root's
//    "components": [ {"type": "EnemyKnife", "attackRange": 2} ]:          field overrides on the root's
//        component of that type ("index": n picks the n-th of that type, from 0; "enabled" too)
//    "addComponents": [ {"type": ..., fields} ]:                          components added to the root
//    "children": [ object, ... ]:                                         objects added under the root
//    "overrides": {"muzzle": { the same override keys }}:                 the same for the template's
//        object with that local id ("gun/muzzle" reaches into a template nested in the template)}
// The instance's id names the template root in the enclosing file, and "enemy_3/muzzle" names the
// template's object "muzzle". Override values, and references in them, belong to the enclosing
// file; the template's own values refer to the template's own ids.
//
// References in fields: {"ref": "id"} (the object or its transform), {"ref": "id", "component":
// "Health", "index": 0}, {"asset": "assets/X.json"} (see AssetDatabase), {"template":
// "templates/X.json"} (see TemplateRef). Paths are relative to the content root (ContentPath).
//
// Order: every object and component is made inside a creation batch, then every authored value and
// reference is set, then OnValidate runs on every component, then the batch ends and the whole
// load wakes (Awake/OnEnable in start-up priority order). Any error stops the load with one message
// naming the file, the object and the field; what was made is destroyed before it woke, so no
// callback runs and the world is as it was.
class SceneLoader {
public:
    explicit SceneLoader(World& world);
    ~SceneLoader();  // discards a prepared load that was neither woken nor discarded
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Build and wake, into the world's active scene.
    LoadResult LoadScene(std::string_view path);  // "scenes/Level_1.json"
    LoadResult LoadSceneText(std::string_view text, const std::string& display);
    LoadResult LoadSceneJson(const nlohmann::json& document, const std::string& display);

    // Build asleep; then Wake() or Discard(). The scene manager tears the old scene down between.
    LoadResult PrepareScene(std::string_view path);
    LoadResult PrepareSceneJson(const nlohmann::json& document, const std::string& display);
    // One instance of a template file under `parent` (none: a root), asleep.
    LoadResult PrepareTemplate(const TemplateFile& file, GameObject* parent);
    void Wake();
    void Discard();

    // Errors are logged with Log::Error unless turned off (checking a template in a scratch world).
    void SetLogErrors(bool log) { logErrors_ = log; }
    // Goes on past a component whose values cannot be read or are refused, to report every such
    // error of the file in one pass (`check`); a broken structure still stops the load at once.
    void SetReportAll(bool all) { reportAll_ = all; }

private:
    struct Build;
    LoadResult Run(const std::function<void(Build&)>& make);
    LoadResult Fail(std::string message);

    World& world_;
    std::vector<Ref<GameObject>> prepared_;
    bool batchOpen_ = false;
    bool logErrors_ = true;
    bool reportAll_ = false;
};

}  // namespace engine
