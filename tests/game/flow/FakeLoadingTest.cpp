/*
 * Drives the loading screen frame by frame through its fade-in, count, scene change and fade-out.
 * LoadScene marks the loader as working before it returns; RunTransition then steps the world
 * until it is idle while Watch records text, opacity and active scene after each step. The tests
 * compare those recordings with the expected timing, or look at refused requests, pause, pointer
 * blocking and the single shared instance.
 */
#include "game/flow/FakeLoading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowTestWorld.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "game/flow/BuildIndexScenesNames.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;
using flowtest::kFrame;

namespace {

// Notes, frame by frame, what the loading screen shows.
struct Watch {
    std::vector<std::string> texts;
    std::vector<float> alphas;
    std::vector<std::string> scenes;
    // Called once after each step, so the three lists stay the same length and index i means the
    // same frame in them.
    void Note(FlowTestWorld& f) {
        texts.push_back(f.counter->text());
        alphas.push_back(f.overlay->alpha());
        scenes.push_back(f.scenes().activeSceneName());
    }
};

// Cuts off the prefix, so "Loading: 33" gives 33. Text without a number after it makes stoi throw
// and fails the test.
int Shown(const std::string& text) { return std::stoi(text.substr(std::string("Loading: ").size())); }

// Steps until the loader is idle, noting every frame; the seconds it took.
double RunTransition(FlowTestWorld& f, FakeLoading& loader, Watch& watch) {
    // The 30 s limit keeps a transition that never ends from hanging the test; the time returned
    // then misses the expected range.
    double t = 0;
    while (loader.isWorking && t < 30) {
        f.world.Step(kFrame);
        t += kFrame;
        watch.Note(f);
    }
    return t;
}

TEST(FakeLoading, ShowsThePictureOfTheTargetScene) {
    struct Case {
        const char* scene;
        int picture;
    };
    const Case cases[] = {{"Menu", 7}, {"Level_1", 0}, {"Level_3", 2}, {"Level_5", 4}, {"Bonus_Level", 5},
                          {"Bonus_Level_Zombies", 6}};
    for (const auto& c : cases) {
        FlowTestWorld f;
        FakeLoading* loader = f.MakeLoader();
        loader->LoadScene(c.scene);
        EXPECT_EQ(f.loadingImage->sprite(), f.pictures[c.picture]) << c.scene;
        EXPECT_EQ(BuildIndexScenesNames::LoadingPictureOf(c.scene), c.picture) << c.scene;
    }
    // A scene outside the table gives no picture instead of a wrong one.
    EXPECT_EQ(BuildIndexScenesNames::LoadingPictureOf("Creditos"), std::nullopt);
    EXPECT_EQ(BuildIndexScenesNames::BuildIndexOf("Level_4"), 5);
}

TEST(FakeLoading, OverlayStartsHiddenAndLetsThePointerThrough) {
    FlowTestWorld f;
    f.MakeLoader();
    EXPECT_EQ(f.overlay->alpha(), 0.0f);
    EXPECT_FALSE(f.overlay->interactable());
    EXPECT_FALSE(f.overlay->blocksRaycasts());
}

TEST(FakeLoading, ASceneThatLoadsInOneFrameCountsForAboutTwoSeconds) {
    FlowTestWorld f;
    FakeLoading* loader = f.MakeLoader();
    bool finishedIdle = false;
    // Records the state at the moment of the event. A listener that asks for another scene right
    // there would be refused if the loader were still working.
    loader->onFinish().Add("test", [&] { finishedIdle = !loader->isWorking; });
    loader->LoadScene("Level_2");
    EXPECT_TRUE(loader->isWorking) << "working as soon as the call returns";
    EXPECT_EQ(f.counter->text(), "Loading: 0");

    Watch watch;
    const double took = RunTransition(f, *loader, watch);
    EXPECT_TRUE(finishedIdle) << "the finish event comes when the loader is idle";

    // Fade-in: half a second of "Loading: 0" while the overlay darkens.
    const int fadeFrames = 30;
    // Half a second is 30 frames. The loop stops one short, because the last frame of the fade may
    // already show the count.
    for (int i = 0; i < fadeFrames - 1; ++i) EXPECT_EQ(watch.texts[i], "Loading: 0") << i;
    // Index 28 is the 29th frame: an even fade stands at 29/30, about 0.97, which the margin of
    // 0.05 admits.
    EXPECT_NEAR(watch.alphas[fadeFrames - 2], 1.0f, 0.05f);
    // The count starts at a third and climbs to 100 in about two seconds once the scene is in.
    size_t firstCount = 0;
    while (firstCount < watch.texts.size() && watch.texts[firstCount] == "Loading: 0") ++firstCount;
    // Without this, a count that never started would make the next line read past the end.
    ASSERT_LT(firstCount, watch.texts.size());
    EXPECT_EQ(Shown(watch.texts[firstCount]), 33);
    size_t full = firstCount;
    while (full < watch.texts.size() && watch.texts[full] != "Loading: 100") ++full;
    ASSERT_LT(full, watch.texts.size());
    // Counted in frames, the climb must take between 114 and 126.
    EXPECT_NEAR((full - firstCount) * kFrame, 2.0, 0.1);
    // Neighbouring frames may show the same whole number, since about 67 steps are spread over
    // some 120 frames; it must only never fall.
    for (size_t i = firstCount + 1; i < full; ++i) EXPECT_GE(Shown(watch.texts[i]), Shown(watch.texts[i - 1]));
    // The new scene is in while the overlay still covers the screen.
    EXPECT_EQ(watch.scenes[firstCount + 2], "Level_2");
    // Two frames into the count the overlay is still fully opaque, so the player doesn't see the
    // scenes change.
    EXPECT_EQ(watch.alphas[firstCount + 2], 1.0f);
    // Then half a second of fade-out.
    EXPECT_NEAR(took - full * kFrame, 0.5, 0.05);
    // Half a second of fade-in, two of counting and half of fade-out.
    EXPECT_NEAR(took, 3.0, 0.15);
    EXPECT_EQ(f.overlay->alpha(), 0.0f);
    EXPECT_FALSE(f.overlay->blocksRaycasts());
    EXPECT_EQ(f.counter->text(), "Loading: 100");
}

TEST(FakeLoading, ASlowLoadHoldsTheCountUntilItIsDone) {
    FlowTestWorld f;
    f.scenes().SetAsyncLoadFrames(60);  // a second of loading
    FakeLoading* loader = f.MakeLoader();
    loader->LoadScene("Level_1");
    Watch watch;
    const double took = RunTransition(f, *loader, watch);

    size_t loaded = 0;
    while (loaded < watch.scenes.size() && watch.scenes[loaded] != "Level_1") ++loaded;
    ASSERT_LT(loaded, watch.scenes.size());
    // Frames of the fade read 0 and those of the wait start at 33, so 35 leaves the count two
    // steps of movement. The frame just before the scene appears is left out of the check.
    for (size_t i = 0; i + 1 < loaded; ++i) EXPECT_LE(Shown(watch.texts[i]), 35) << "barely moves while loading";
    // Fade-in, loading, count and fade-out add up to 4 s; the count starts in full only after the
    // load.
    EXPECT_NEAR(took, 0.5 + 1.0 + 2.0 + 0.5, 0.2);
}

TEST(FakeLoading, ALongFrameAtTheLoadDoesNotEatTheCount) {
    FlowTestWorld f;
    FakeLoading* loader = f.MakeLoader();
    loader->LoadScene("Level_1");
    while (f.scenes().activeSceneName() != "Level_1") f.world.Step(kFrame);
    // One step as long as the whole count: if its full length were added to the progress, the text
    // would reach 100 at once.
    f.world.Step(2.0f);  // the frame after the load took two seconds
    const double after = f.StepUntil([&] { return f.counter->text() == "Loading: 100"; });
    // A timeout gives -1 and fails here too.
    EXPECT_GT(after, 1.5) << "most of the count is still shown";
}

TEST(FakeLoading, OnlyTheFirstOfTwoRequestsInAFrameTakesEffect) {
    FlowTestWorld f;
    FakeLoading* loader = f.MakeLoader();
    loader->LoadScene("Level_3");
    loader->LoadScene("Menu");
    // The first call already marks the loader as working, so the second is dropped, not queued.
    EXPECT_EQ(loader->sceneToLoad, "Level_3");
    Watch watch;
    RunTransition(f, *loader, watch);
    EXPECT_EQ(f.scenes().activeSceneName(), "Level_3");
    loader->LoadScene("Menu");  // idle again: a new request works
    RunTransition(f, *loader, watch);
    EXPECT_EQ(f.scenes().activeSceneName(), "Menu");
}

TEST(FakeLoading, ATransitionStartedDuringPauseCompletesAndRestoresTime) {
    FlowTestWorld f;
    FakeLoading* loader = f.MakeLoader();
    f.Frames(2);
    // Game time stands still from here, so the transition can finish only if it runs on real frame
    // time.
    engine::Time::SetTimeScale(0);
    loader->LoadScene("Menu");
    Watch watch;
    const double took = RunTransition(f, *loader, watch);
    EXPECT_NEAR(took, 3.0, 0.15);
    // The loader sets the scale back itself; otherwise the new scene would start frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(f.scenes().activeSceneName(), "Menu");
}

TEST(FakeLoading, AnUnknownSceneIsReportedAndLeavesTheLoaderUsable) {
    FlowTestWorld f;
    FakeLoading* loader = f.MakeLoader();
    ASSERT_NO_THROW(loader->LoadScene("Level_9"));
    // The refusal must come before the loader is marked as working and the overlay starts to
    // block, or later requests and clicks would be swallowed.
    EXPECT_FALSE(loader->isWorking);
    EXPECT_TRUE(f.Logged("Level_9"));
    EXPECT_EQ(f.overlay->alpha(), 0.0f);
    EXPECT_FALSE(f.overlay->blocksRaycasts());
    f.Frames(5);
    // The world started without a scene, so the empty name shows that nothing was loaded.
    EXPECT_EQ(f.scenes().activeSceneName(), "");

    loader->LoadScene("Level_1");
    EXPECT_TRUE(loader->isWorking);
    Watch watch;
    RunTransition(f, *loader, watch);
    EXPECT_EQ(f.scenes().activeSceneName(), "Level_1");
}

TEST(FakeLoading, TheOverlayBlocksThePointerDuringATransition) {
    FlowTestWorld f;
    FakeLoading* loader = f.MakeLoader();
    engine::Button* play = f.MakeMenuButton("Jugar");
    // The button's canvas must outlive the scene change, because the button is looked up again
    // after the transition.
    f.world.DontDestroyOnLoad(&play->gameObject().transform().parent()->gameObject());
    auto& ui = f.world.GetSystem<engine::UiScreen>();
    ASSERT_TRUE(ui.PointFor(*play).has_value());

    loader->LoadScene("Level_1");
    EXPECT_FALSE(ui.PointFor(*play).has_value()) << "blocked from the first frame, before the overlay shows";
    // The button covers x from 100 to 300 and y from 100 to 200, so this tap would hit it if the
    // overlay let it through.
    EXPECT_EQ(ui.Tap({150, 150}), nullptr);
    Watch watch;
    RunTransition(f, *loader, watch);
    EXPECT_TRUE(ui.PointFor(*play).has_value());
}

TEST(FakeLoading, IsBusyReadsFalseWithoutALoader) {
    FlowTestWorld f;
    EXPECT_FALSE(FakeLoading::IsBusy());
    FakeLoading* loader = f.MakeLoader();
    loader->LoadScene("Menu");
    EXPECT_TRUE(FakeLoading::IsBusy());
    // Destroyed in the middle of a transition, so the busy state can't be left over from it.
    f.world.DestroyImmediate(&loader->gameObject());
    EXPECT_FALSE(FakeLoading::IsBusy()) << "a destroyed loader counts as none";
}

TEST(FakeLoading, ASecondLoaderDestroysItselfAndTheFirstSurvivesLoads) {
    FlowTestWorld f;
    FakeLoading* first = f.MakeLoader();
    FakeLoading* second = f.MakeLoader();
    // The instance keeps pointing to the first loader even before the second has removed itself.
    EXPECT_EQ(FakeLoading::Instance.Get(), first);
    const engine::Ref<FakeLoading> copy(second);  // taken while it lives: it is gone after the frame
    f.Frames(1);
    EXPECT_FALSE(copy) << "the copy is gone";
    first->LoadScene("Level_1");
    EXPECT_GT(f.StepUntil([&] { return !first->isWorking; }), 2.0);
    EXPECT_EQ(FakeLoading::Instance.Get(), first);
    EXPECT_EQ(f.scenes().activeSceneName(), "Level_1");
}

TEST(FakeLoading, CurrentLevelIsTheBuildIndexLessOne) {
    FlowTestWorld f;
    ASSERT_TRUE(f.scenes().LoadSceneNow("Level_4"));
    // Level_4 has build index 5, so the result is 4. The menu gives -1, as its index is 0, and the
    // zombie bonus level gives 7.
    EXPECT_EQ(FakeLoading::GetCurrentLevel(), 4);
    ASSERT_TRUE(f.scenes().LoadSceneNow("Menu"));
    EXPECT_EQ(FakeLoading::GetCurrentLevel(), -1);
    ASSERT_TRUE(f.scenes().LoadSceneNow("Bonus_Level_Zombies"));
    EXPECT_EQ(FakeLoading::GetCurrentLevel(), 7);
}

}  // namespace
