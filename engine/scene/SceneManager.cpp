/*
 * Queues scene changes by build index and carries them out on the world. LoadScene and
 * LoadSceneAsync only record a request; OnFrameEnd picks the requests up and hands them to
 * Perform, which LoadSceneNow reaches directly. Indices are checked before they are recorded or
 * performed, so Perform indexes the scene list without a check of its own. The active name and
 * index change only once the new scene has been prepared, so a failed load leaves them as they
 * were.
 */
#include "engine/scene/SceneManager.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPath.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {
    // Ids start above the world's active scene and never below 1: an active id of 4 gives 5, and
    // -1 gives 1.
    nextSceneId_ = std::max(1, world.activeScene() + 1);
    std::error_code ec;
    if (std::filesystem::exists(ContentPath::FileOf("build.json"), ec)) LoadBuildSettings();
    else Log::Warning("no " + ContentPath::Display("build.json") + ": the build list is empty");
}

bool SceneManager::LoadBuildSettings(std::string_view path) {
    // Loading fills a local, so a failure leaves the current settings and the applied layers and
    // tags untouched.
    BuildSettings settings;
    std::string error;
    if (!BuildSettings::Load(path, settings, error)) {
        Log::Error(error);
        return false;
    }
    SetBuildSettings(std::move(settings));
    return true;
}

void SceneManager::SetBuildSettings(BuildSettings settings) {
    settings_ = std::move(settings);
    settings_.Apply();
}

std::string SceneManager::SceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return {};
    return settings_.scenes[static_cast<size_t>(buildIndex)].name;
}

bool SceneManager::LoadScene(std::string_view name) {
    int index = settings_.IndexOf(name);
    if (index < 0) {
        Log::Error("cannot load scene \"" + std::string(name) + "\": it is not in the build list");
        return false;
    }
    return LoadScene(index);
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("cannot load scene " + std::to_string(buildIndex) + ": the build list has " +
                   std::to_string(sceneCountInBuildSettings()) + " scenes");
        return false;
    }
    // There is a single slot, so a second request is refused even for the same scene, until
    // OnFrameEnd empties it.
    if (pendingLoad_) {
        Log::Info("scene \"" + SceneNameAt(buildIndex) + "\" not loaded: \"" + SceneNameAt(*pendingLoad_) +
                  "\" was asked for first in this frame");
        return false;
    }
    pendingLoad_ = buildIndex;
    return true;
}

// Builds an operation that is finished from the start and never enters asyncLoads_, so OnFrameEnd
// does not touch it. For a request by number, its scene name is that number as text.
std::shared_ptr<SceneLoadOperation> SceneManager::Failed(std::string sceneName, std::string error) {
    Log::Error(error);
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = std::move(sceneName);
    op->done_ = true;
    op->progress_ = 1;
    op->error_ = std::move(error);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = settings_.IndexOf(name);
    if (index < 0)
        return Failed(std::string(name), "cannot load scene \"" + std::string(name) + "\": it is not in the build list");
    return LoadSceneAsync(index);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
        return Failed(std::to_string(buildIndex), "cannot load scene " + std::to_string(buildIndex) + ": the build list has " +
                                                      std::to_string(sceneCountInBuildSettings()) + " scenes");
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = SceneNameAt(buildIndex);
    op->buildIndex_ = buildIndex;
    // Taken at request time, so a later SetAsyncLoadFrames does not alter a load already queued.
    op->framesNeeded_ = asyncFrames_;
    asyncLoads_.push_back(op);
    return op;
}

LoadResult SceneManager::LoadSceneNow(std::string_view name) {
    int index = settings_.IndexOf(name);
    if (index < 0) {
        std::string error = "cannot load scene \"" + std::string(name) + "\": it is not in the build list";
        Log::Error(error);
        return LoadResult::Failure(error);
    }
    return Perform(index);
}

LoadResult SceneManager::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        std::string error = "cannot load scene " + std::to_string(buildIndex) + ": not in the build list";
        Log::Error(error);
        return LoadResult::Failure(error);
    }
    return Perform(buildIndex);
}

LoadResult SceneManager::Perform(int buildIndex) {
    // A copy, so the entry stays valid if code run by the unload or the wake replaces the build
    // settings.
    const BuildSettings::Scene scene = settings_.scenes[static_cast<size_t>(buildIndex)];
    const int previous = world_.activeScene();
    const int id = nextSceneId_++;
    world_.SetActiveScene(id);
    SceneLoader loader(world_);
    LoadResult result = loader.PrepareScene(scene.file);
    if (!result) {
        // Nothing has been unloaded at this point, so putting the previous id back is enough to
        // carry on. The new id is not reused.
        world_.SetActiveScene(previous);
        Log::Warning("scene \"" + scene.name + "\" was not loaded; " +
                     (activeName_.empty() ? std::string("the current scene") : "\"" + activeName_ + "\"") + " goes on");
        return result;
    }
    // The old scene goes completely before anything of the new one wakes.
    std::set<int> old;
    // Ids are gathered before unloading, so the list of roots is not walked while scenes are taken
    // out of it. With roots in scenes 3, 3 and 5, where 5 is new, the set holds just 3.
    for (GameObject* root : world_.roots())
        if (root->scene() != kKeptScene && root->scene() != id) old.insert(root->scene());
    for (int s : old) world_.UnloadScene(s);
    activeName_ = scene.name;
    activeIndex_ = buildIndex;
    // The new scene's navigation mesh is built from its colliders once the scene is awake.
    NavigationSystem& nav = world_.GetSystem<NavigationSystem>();
    // One set or the other is taken whole; nothing is merged field by field here.
    const NavigationSettings ns = scene.navigation.value_or(settings_.navigation);
    nav.settings().agentRadius = ns.agentRadius;
    nav.settings().agentHeight = ns.agentHeight;
    nav.settings().agentMaxSlope = ns.maxSlope;
    nav.settings().agentMaxClimb = ns.stepHeight;
    nav.MarkDirty();
    loader.Wake();
    nav.Prepare();
    // Raised last, so listeners see the new active name and index and navigation that has already
    // been prepared.
    sceneLoaded.Invoke(activeName_, activeIndex_);
    return result;
}

void SceneManager::OnFrameEnd() {
    if (pendingLoad_) {
        int index = *pendingLoad_;
        pendingLoad_.reset();  // a load asked for while this one wakes waits for the next frame
        Perform(index);
    }
    // Only the front operation counts frames: two loads of 3 frames queued together finish at the
    // third and sixth frame end. This step also runs after a pending load, so both kinds can
    // change the scene in one frame.
    if (!asyncLoads_.empty()) {
        std::shared_ptr<SceneLoadOperation> op = asyncLoads_.front();
        ++op->framesElapsed_;
        if (op->framesElapsed_ >= op->framesNeeded_) {
            asyncLoads_.pop_front();
            LoadResult r = Perform(op->buildIndex_);
            op->error_ = r.error;
            op->progress_ = 1;
            // Set after Perform returns, so a sceneLoaded listener still finds isDone false for
            // this operation.
            op->done_ = true;
        } else {
            // With 4 frames needed, progress reads 0.25, 0.5 and 0.75 before the load finishes at
            // 1.
            op->progress_ = static_cast<float>(op->framesElapsed_) / static_cast<float>(op->framesNeeded_);
        }
    }
}

}  // namespace engine
