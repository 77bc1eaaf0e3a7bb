/*
 * Covers a scene change with a fade in, a timed counter and a fade out while the real load runs
 * behind it. Request is the way in for other code: it passes the name to the live loader, or loads
 * directly when there is none. LoadScene starts a coroutine that does the rest, advancing once per
 * frame, and isWorking marks the span in which it is busy. Its steps count unscaled time, so a
 * paused game does not stall it.
 */
#include "game/flow/FakeLoading.h"

#include <algorithm>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "engine/routines/Wait.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/BuildIndexScenesNames.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(FakeLoading)

FakeLoading::FakeLoading() {
    OnFadeInFakeLoadingScene.Add("idle", [] {});
    OnFinishLoadingScene.Add("idle", [] {});
}

void FakeLoading::Describe(engine::Fields& f) {
    SingletonMaster<FakeLoading>::Describe(f);
    f.Field("fakeLoadingObjects", fakeLoadingObjects);
    f.Field("textCounter", textCounter);
    f.Field("timeToFadeInOut", timeToFadeInOut);
    f.Field("timeToLoadFakeScene", timeToLoadFakeScene);
    f.Field("fakeLoadingSprites", fakeLoadingSprites);
    f.Field("fakeLoadingImage", fakeLoadingImage);
    f.Method("LoadScene", &FakeLoading::LoadScene);
}

void FakeLoading::OnValidate() {
    if (!fakeLoadingSprites.empty() && fakeLoadingSprites.size() != kPictures)
        engine::Log::Warning("FakeLoading on '" + gameObject().name() + "': fakeLoadingSprites holds " +
                             std::to_string(fakeLoadingSprites.size()) + " pictures, the scene table needs " +
                             std::to_string(kPictures) + "; missing ones are not shown");
}

void FakeLoading::Awake() {
    // The overlay starts invisible and lets clicks through, whatever state it was authored in.
    SingletonMaster<FakeLoading>::Awake();
    if (auto* overlay = fakeLoadingObjects.Get()) {
        overlay->SetAlpha(0);
        overlay->SetInteractable(false);
        overlay->SetBlocksRaycasts(false);
    }
}

void FakeLoading::OnDestroy() { cancellationSource.Destroy(); }

void FakeLoading::LoadScene(std::string scene) {
    // A request made during a running load is dropped, not queued.
    if (isWorking) return;
    sceneToLoad = std::move(scene);
    // The source has to exist before the routine starts, since every yield in it uses this source.
    cancellationSource.CreateCancellationSource();
    LoadSceneRoutine().Forget();
}

void FakeLoading::ShowCount(float shown) {
    if (auto* text = textCounter.Get()) text->SetText("Loading: " + engine::Format::F0(shown));
}

engine::Task FakeLoading::LoadSceneRoutine() {
    const std::optional<int> picture = BuildIndexScenesNames::LoadingPictureOf(sceneToLoad);
    // This exit comes before isWorking is set, so a wrong name does not block the next request.
    if (!picture) {
        engine::Log::Error("FakeLoading: the scene table has no scene named '" + sceneToLoad + "'; nothing is loaded");
        co_return;
    }
    if (auto* image = fakeLoadingImage.Get()) {
        // A picture number beyond the list leaves the image as it was.
        if (static_cast<size_t>(*picture) < fakeLoadingSprites.size()) image->SetSprite(fakeLoadingSprites[*picture]);
    }
    isWorking = true;
    ShowCount(0);
    // Clicks are blocked from the start of the fade, while the old scene's buttons are still
    // visible underneath.
    if (auto* overlay = fakeLoadingObjects.Get()) overlay->SetBlocksRaycasts(true);

    // A fade of no length shows its end at once instead of dividing by zero.
    for (float t = 0; t <= timeToFadeInOut;) {
        // Time is added before the alpha is set, and the loop ends only once the length is passed.
        // With a length of 0.5 and frames of 0.2 the steps are 0.4, 0.8 and 1.2, so the fade does
        // not stop short of full.
        t += engine::Time::unscaledDeltaTime();
        if (auto* overlay = fakeLoadingObjects.Get()) overlay->SetAlpha(timeToFadeInOut > 0 ? t / timeToFadeInOut : 1.0f);
        co_await engine::Yield(cancellationSource);
    }
    // A negative length skips the loop altogether, so full opacity is set here as well.
    if (timeToFadeInOut <= 0)
        if (auto* overlay = fakeLoadingObjects.Get()) overlay->SetAlpha(1);
    // Listeners are told once the fade in is over and before the load begins.
    OnFadeInFakeLoadingScene.Invoke();

    // The frame that builds the new scene can be long; counting at most one longest frame of play
    // per frame keeps that hitch from eating the screen's time after the load.
    auto load = world().GetSystem<engine::SceneManager>().LoadSceneAsync(sceneToLoad);
    for (float c = 1; c <= timeToLoadFakeScene;) {
        // The counter crawls while the load runs and moves at full speed once it is done. With a
        // length of 5 it has 4 to cover: four seconds after a finished load, but a hundred at the
        // slow rate.
        const float rate = load->isDone() ? 1.0f : 0.04f;
        c += rate * std::min(engine::Time::unscaledDeltaTime(), world().time().maximumDeltaTime);
        ShowCount(c / timeToLoadFakeScene * 100.0f);
        co_await engine::Yield(cancellationSource);
    }
    // The last step can overshoot, for example 5.05 of 5 gives 101, so the end value is written
    // exactly.
    ShowCount(100);
    // The loop above ends by its counter, not by the load, so the result is asked for only if the
    // load has finished.
    if (load->isDone() && !load->succeeded())
        engine::Log::Error("FakeLoading: '" + sceneToLoad + "' did not load: " + load->error());

    // The old scene may have been left paused or slowed, and the time scale is global, so play is
    // put back to normal speed before the new scene is uncovered.
    engine::Time::SetTimeScale(1);

    for (float t = 0; t <= timeToFadeInOut;) {
        t += engine::Time::unscaledDeltaTime();
        if (auto* overlay = fakeLoadingObjects.Get())
            overlay->SetAlpha(timeToFadeInOut > 0 ? 1.0f - t / timeToFadeInOut : 0.0f);
        co_await engine::Yield(cancellationSource);
    }
    if (auto* overlay = fakeLoadingObjects.Get()) {
        if (timeToFadeInOut <= 0) overlay->SetAlpha(0);
        // Clicks reach the new scene only after the fade out has ended.
        overlay->SetBlocksRaycasts(false);
    }
    isWorking = false;
    OnFinishLoadingScene.Invoke();
    cancellationSource.Destroy();
}

int FakeLoading::GetCurrentLevel() {
    engine::World* world = engine::World::Current();
    if (!world) return -2;
    // Level_1 has build index 2 and gives 1, and Level_5 gives 5. The menu gives -1.
    return world->GetSystem<engine::SceneManager>().activeSceneBuildIndex() - 1;
}

bool FakeLoading::IsBusy() {
    FakeLoading* loader = Instance.Get();
    return loader && loader->isWorking;
}

void FakeLoading::Request(const std::string& sceneName) {
    // Only the loader checks the name against the scene table; the direct load below hands it to
    // the scene manager as it is, with no picture or fade.
    if (FakeLoading* loader = Instance.Get()) {
        loader->LoadScene(sceneName);
        return;
    }
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::Log::Warning("no loading screen in this scene: loading '" + sceneName + "' at once");
    world->GetSystem<engine::SceneManager>().LoadScene(sceneName);
}

}  // namespace DefaultNamespace
