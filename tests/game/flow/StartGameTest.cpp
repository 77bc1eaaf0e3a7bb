/*
 * Checks the order in which a level opens: an optional film, then the music, then the boss
 * presentation once no loader is at work, and the in-play controls last. The fixture wires the
 * panels and clips to a StartGame. The tests step the world and read the panels and the audio log
 * to see which stage has been reached.
 */
#include "game/flow/StartGame.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/video/VideoPlayer.h"
#include "game/flow/FakeLoading.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

// A level's start: music, the in-play panel, a boss presentation and, when asked, an intro film.
struct Start {
    // In the initialiser, f(f) sets the member from the parameter of the same name; inside the
    // body, f is the parameter.
    Start(FlowTestWorld& f, bool withVideo, float videoLength = 3.0f) : f(f) {
        f.world.BeginCreationBatch();
        engine::GameObject* flow = f.world.CreateGameObject("Flujo");
        music = flow->AddComponent<engine::AudioSource>();
        // With play on awake off, the clip gets into the audio log only when something starts it,
        // which is what musicPlayed relies on.
        music->SetPlayOnAwake(false);
        music->SetClip(engine::AudioClip::Make("Musica", 60));
        panel = f.world.CreateGameObject("Controles")->AddComponent<engine::CanvasGroup>();
        presentation = f.world.CreateGameObject("PresentacionJefe");
        // Inactive from the start, so that an active presentation shows that StartGame has reached
        // that stage.
        presentation->SetActive(false);
        presentationGroup = presentation->AddComponent<engine::CanvasGroup>();
        movie = f.world.CreateGameObject("Video")->AddComponent<engine::CanvasGroup>();
        movie->SetAlpha(0);
        start = flow->AddComponent<StartGame>();
        start->baseGameSource = music;
        start->canvasGroup = panel;
        start->bossPresentation = presentation;
        start->bossPresentationCanvasGroup = presentationGroup;
        start->canvasMovie = movie;
        // The flag and the player are set together: with no film the player stays null and
        // StartGame must not wait for it.
        start->waitForVideoPlayer = withVideo;
        if (withVideo) {
            video = flow->AddComponent<engine::VideoPlayer>();
            video->SetClip(engine::VideoClip::Make("intro", videoLength));
            start->videoPlayer = video;
        }
        f.world.EndCreationBatch();
    }
    bool musicPlayed() { return f.world.GetSystem<engine::AudioLog>().CountClip("Musica") > 0; }

    FlowTestWorld& f;
    engine::AudioSource* music;
    engine::CanvasGroup* panel;
    engine::GameObject* presentation;
    engine::CanvasGroup* presentationGroup;
    engine::CanvasGroup* movie;
    engine::VideoPlayer* video = nullptr;
    StartGame* start;
};

TEST(StartGame, WithoutAFilmGoesStraightToTheMusicAndThePresentation) {
    FlowTestWorld f;
    Start s(f, false);
    f.Frames(1);
    EXPECT_TRUE(s.musicPlayed());
    EXPECT_FALSE(s.panel->interactable());
    EXPECT_EQ(s.movie->alpha(), 0.0f) << "the film's panel is not touched";
    f.Frames(1);
    EXPECT_TRUE(s.presentation->activeSelf()) << "no loader: nothing to wait for";
    // The times fit a presentation of 4 s and a fade of 0.5 s: at 4.25 s alpha is 1 - 0.25 / 0.5 =
    // 0.5, and 0.3 s more passes the end at 4.5 s, where the controls open.
    f.world.RunFor(4.0 + 0.25);
    EXPECT_NEAR(s.presentationGroup->alpha(), 0.5f, 0.1f);
    f.world.RunFor(0.3);
    EXPECT_EQ(s.presentationGroup->alpha(), 0.0f);
    EXPECT_TRUE(s.panel->interactable());
    EXPECT_TRUE(s.start->finished());
}

TEST(StartGame, ThePresentationWaitsForTheLoadingScreen) {
    FlowTestWorld f;
    // At 60 frames a second, 600 frames are 10 s, so the loader is still at work after the 1 s run
    // below.
    f.scenes().SetAsyncLoadFrames(600);  // the level made below stays while the loader works
    FakeLoading* loader = f.MakeLoader();
    loader->LoadScene("Level_1");
    Start s(f, false);
    f.world.RunFor(1.0);
    EXPECT_TRUE(loader->isWorking);
    EXPECT_FALSE(s.presentation->activeSelf());
}

TEST(StartGame, TheFilmPlaysFirstAndTheSkipButtonEndsIt) {
    FlowTestWorld f;
    // A film of 10 s cannot end by itself in the 2 s before the skip, so it is SkipVideo that
    // stops it.
    Start s(f, true, 10.0f);
    f.Frames(1);
    EXPECT_TRUE(s.video->isPlaying());
    EXPECT_EQ(s.movie->alpha(), 1.0f);
    EXPECT_TRUE(s.movie->blocksRaycasts());
    // The music has to stay silent as long as the film runs.
    EXPECT_FALSE(s.musicPlayed());
    f.world.RunFor(2);
    s.start->SkipVideo();
    f.Frames(2);
    EXPECT_FALSE(s.video->isPlaying());
    EXPECT_EQ(s.movie->alpha(), 0.0f);
    EXPECT_FALSE(s.movie->blocksRaycasts());
    EXPECT_TRUE(s.musicPlayed());
}

TEST(StartGame, AFilmPlayedToItsEndHandsOverToTheMusic) {
    FlowTestWorld f;
    Start s(f, true, 1.5f);
    // The film lasts 1.5 s: no music at 1.4 s, and music at 1.4 + 0.2 = 1.6 s.
    f.world.RunFor(1.4);
    EXPECT_FALSE(s.musicPlayed());
    f.world.RunFor(0.2);
    EXPECT_TRUE(s.musicPlayed());
}

}  // namespace
