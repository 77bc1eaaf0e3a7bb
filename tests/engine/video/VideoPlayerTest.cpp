/*
 * Steps a world by hand and checks when a video player raises its finished event and what its
 * clock reads. The world, the player and the recorded events sit together in one struct, whose
 * handler appends a frame number per event, so the size of that list is the number of events so
 * far.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

// An intro film of 2.5 s whose finished events are kept with their frame numbers.
struct Intro {
    Intro() {
        player = world.CreateGameObject("intro")->AddComponent<VideoPlayer>();
        player->SetClip(VideoClip::Make("intro", 2.5f));
        // The handler holds this, so an Intro must stay where it was built.
        player->loopPointReached.Add("record", [this](VideoPlayer* p) {
            EXPECT_EQ(p, player);
            finishedAt.push_back(world.time().frameCount);
        });
    }
    World world;
    VideoPlayer* player = nullptr;
    std::vector<uint64_t> finishedAt;
};

struct VideoPlayerTest : ::testing::Test, Intro {};

TEST_F(VideoPlayerTest, RaisesFinishedOnceAfterItsLengthOfRealTimeAlsoWhenPaused) {
    for (float scale : {1.0f, 0.0f, 0.25f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        // A new Intro for each scale, not the fixture's own, so frame numbers and events start
        // afresh.
        Intro t;
        // Ten frames before Play set the world's frame number apart from the frames played: the
        // end falls on 10 + 150 = 160.
        t.world.StepFrames(10);
        t.world.time().timeScale = scale;
        t.player->Play();
        EXPECT_DOUBLE_EQ(t.player->length(), 2.5);  // known right after Play
        t.world.StepFrames(149);
        EXPECT_TRUE(t.finishedAt.empty());
        EXPECT_TRUE(t.player->isPlaying());
        t.world.StepFrames(1);  // 150 frames of 1/60 s: 2.5 s
        EXPECT_EQ(t.finishedAt, (std::vector<uint64_t>{160}));
        EXPECT_FALSE(t.player->isPlaying());
        EXPECT_DOUBLE_EQ(t.player->time(), 2.5);
        t.world.RunFor(3.0);
        EXPECT_EQ(t.finishedAt.size(), 1u);
    }
}

TEST_F(VideoPlayerTest, PauseHoldsTheTimeAndPlayResumes) {
    player->Play();
    world.RunFor(1.0);
    player->Pause();
    EXPECT_FALSE(player->isPlaying());
    // Longer than the whole clip, so a clock that ran on through the pause would raise the event.
    world.RunFor(5.0);
    EXPECT_NEAR(player->time(), 1.0, 1e-4);
    EXPECT_TRUE(finishedAt.empty());
    player->Play();
    world.RunFor(1.5);
    EXPECT_EQ(finishedAt.size(), 1u);
}

TEST_F(VideoPlayerTest, StopGoesBackToTheStartWithoutRaising) {
    player->Play();
    world.RunFor(2.0);
    player->Stop();
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    world.RunFor(3.0);
    EXPECT_TRUE(finishedAt.empty());
    player->Play();  // from the beginning again
    // If Stop had kept the 2.0 s, these two seconds would pass the end at 2.5 s.
    world.RunFor(2.0);
    EXPECT_TRUE(finishedAt.empty());
    world.RunFor(0.5);
    EXPECT_EQ(finishedAt.size(), 1u);
}

TEST_F(VideoPlayerTest, LoopingVideoRaisesAtTheEndOfEveryLoop) {
    player->SetLoop(true);
    player->Play();
    world.RunFor(5.1);
    EXPECT_EQ(finishedAt.size(), 2u);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 0.1, 1e-3);
    // From 0.1 s this leads to 5.1 s, over the ends at 2.5 and 5.0, so the count goes from 2 to 4.
    world.Step(5.0f);  // one long frame over two ends still raises both
    EXPECT_EQ(finishedAt.size(), 4u);
}

TEST_F(VideoPlayerTest, PlayAfterTheEndStartsOver) {
    player->Play();
    world.RunFor(3.0);
    ASSERT_EQ(finishedAt.size(), 1u);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    world.RunFor(2.5);
    EXPECT_EQ(finishedAt.size(), 2u);
}

TEST_F(VideoPlayerTest, HiddenPlayerStopsAndPlayOnAwakeStartsItWhenShown) {
    player->Play();
    world.RunFor(1.0);
    player->gameObject().SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    // Set while the object is hidden, so it is the activation below that starts playback, from
    // zero and not from the 1.0 s reached before.
    player->SetPlayOnAwake(true);
    player->gameObject().SetActive(true);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
}

}  // namespace
}  // namespace engine
