#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/routines/Task.h"
#include "game/core/SingletonMaster.h"
#include "game/core/TaskCancellationSource.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace DefaultNamespace {

// The loading screen, kept across scene loads: every scene change that goes through it fades a
// full-screen overlay in (blocking the pointer), shows the target's picture and a "Loading: N"
// count, loads the scene, counts on for a while, puts the time scale back to 1 and fades out. All of
// it runs on real time, so a change asked for while paused completes. isWorking is true from the
// start of a change to its end; the level-start sequences wait for it.
class FakeLoading : public Save::SingletonMaster<FakeLoading> {
    PB_COMPONENT(FakeLoading)
public:
    static constexpr int kExecutionOrder = -50;
    static constexpr int kPictures = 8;

    engine::Ref<engine::CanvasGroup> fakeLoadingObjects;
    engine::Ref<engine::Text> textCounter;
    float timeToFadeInOut = 0.5f;
    float timeToLoadFakeScene = 3.0f;
    std::vector<std::shared_ptr<engine::Sprite>> fakeLoadingSprites;
    engine::Ref<engine::Image> fakeLoadingImage;
    // Set by the loader only (not authored): a transition is under way, and its target.
    bool isWorking = false;
    std::string sceneToLoad;

    FakeLoading();
    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Awake() override;
    void OnDestroy() override;

    // Starts a change to a scene of the scene table and returns at once; dropped while one is
    // under way. A name that the table lacks logs an error and changes nothing.
    void LoadScene(std::string sceneToLoad);

    template <class T>
    void AddOnFadeIn(T* receiver, void (T::*handler)()) { OnFadeInFakeLoadingScene.Add(receiver, handler); }
    template <class T>
    void RemoveOnFadeIn(T* receiver, void (T::*handler)()) { OnFadeInFakeLoadingScene.Remove(receiver, handler); }
    template <class T>
    void AddOnFinish(T* receiver, void (T::*handler)()) { OnFinishLoadingScene.Add(receiver, handler); }
    template <class T>
    void RemoveOnFinish(T* receiver, void (T::*handler)()) { OnFinishLoadingScene.Remove(receiver, handler); }
    engine::Event<>& onFadeIn() { return OnFadeInFakeLoadingScene; }
    engine::Event<>& onFinish() { return OnFinishLoadingScene; }

    // The build index of the active scene minus 1: 1..5 in the story levels, -1 in the menu.
    static int GetCurrentLevel();
    // A live loader in the middle of a change. A scene started without a loader reads false.
    static bool IsBusy();
    // Asks the live loader for a scene. Without one (a scene started on its own, without the kept
    // roots) it says so in the log and loads the scene at once instead.
    static void Request(const std::string& sceneName);

private:
    engine::Task LoadSceneRoutine();
    void ShowCount(float shown);

    Core::TaskCancellationSource cancellationSource;
    engine::Event<> OnFadeInFakeLoadingScene;
    engine::Event<> OnFinishLoadingScene;
};

}  // namespace DefaultNamespace
