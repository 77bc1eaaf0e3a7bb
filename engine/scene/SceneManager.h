#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "engine/data/LoadResult.h"
#include "engine/scene/BuildSettings.h"
#include "engine/scene/SceneLoadOperation.h"

namespace engine {

class World;

// The scenes of the build list and the changes between them, as a world system:
// world.GetSystem<SceneManager>(). Loads are single mode: the new scene replaces every scene but
// the kept one (objects passed to DontDestroyOnLoad). Requested loads happen at the end of the
// frame (after deferred destruction). A change builds the new scene asleep, then tears the old one
// down completely (OnDisable, then OnDestroy), then wakes the new one, so no object of the new scene
// wakes before the old one is gone. A load that fails (missing file, bad content) logs its error
// and leaves the current scene running.
class SceneManager : public WorldSystem {
public:
    // Reads content/build.json and applies its layers and tags; without one the build list is empty.
    explicit SceneManager(World& world);

    // ---- build settings
    bool LoadBuildSettings(std::string_view path = "build.json");
    void SetBuildSettings(BuildSettings settings);
    const BuildSettings& buildSettings() const { return settings_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(settings_.scenes.size()); }
    int BuildIndexOf(std::string_view name) const { return settings_.IndexOf(name); }  // -1: not in the list
    std::string SceneNameAt(int buildIndex) const;                                     // "": out of range

    // ---- the active scene ("" and -1 before the first load)
    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneBuildIndex() const { return activeIndex_; }
    NavigationSettings navigation() const { return settings_.NavigationFor(activeIndex_); }

    // ---- loads
    // At the end of this frame. When several are asked for in one frame, the first wins. False when
    // the scene is not in the build list (logged as an error) or another load came first this frame.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Done at the end of a frame after at least this one; SetAsyncLoadFrames(n) makes a load take
    // n frames so its progress can be seen counting. An unknown scene gives an operation that is
    // already done, with its error.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    void SetAsyncLoadFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }
    // Right now (the program's first scene, tools and tests).
    LoadResult LoadSceneNow(std::string_view name);
    LoadResult LoadSceneNow(int buildIndex);

    // Raised after a new scene woke: its name and build index.
    Event<const std::string&, int> sceneLoaded;

    void OnFrameEnd() override;

private:
    LoadResult Perform(int buildIndex);
    std::shared_ptr<SceneLoadOperation> Failed(std::string sceneName, std::string error);

    World& world_;
    BuildSettings settings_;
    std::string activeName_;
    int activeIndex_ = -1;
    int nextSceneId_ = 1;
    int asyncFrames_ = 1;
    std::optional<int> pendingLoad_;
    std::deque<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
};

}  // namespace engine
