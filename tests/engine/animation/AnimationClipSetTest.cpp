/*
 * Drives a set of named clips by hand, with no world or game object, so time moves only when a
 * test calls Update. Most tests start from the same three clips, two looping and one that plays
 * once; they start one by name, step it, then read back which clip is current, whether it still
 * plays and how far its time has run. Refused calls are checked by their return value, by the
 * captured warnings and by the state they must leave alone.
 */
#include "engine/animation/AnimationClipSet.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Each entry is a name, a length in seconds and whether the clip loops; the last argument is the
// clip that Play() without a name starts.
AnimationClipSet Walker() {
    return AnimationClipSet({{"Idle", 2.0f, true}, {"Run", 0.7f, true}, {"Smoke", 2.5f, false}}, "Idle");
}

void Advance(AnimationClipSet& clips, double seconds, float dt) {
    long frames = std::lround(seconds / dt);
    for (long i = 0; i < frames; ++i) clips.Update(dt);
}

TEST(AnimationClipSet, PlaysTheNamedClipAndStopsTheOther) {
    AnimationClipSet clips = Walker();
    // Having a default clip does not start it; nothing plays before the first Play.
    EXPECT_FALSE(clips.isPlaying());
    EXPECT_TRUE(clips.Play("Run"));
    EXPECT_TRUE(clips.IsPlaying("Run"));
    EXPECT_TRUE(clips.CrossFade("Idle", 0.2f));
    EXPECT_TRUE(clips.IsPlaying("Idle"));
    EXPECT_FALSE(clips.IsPlaying("Run"));
    EXPECT_EQ(clips.currentClip(), "Idle");
}

TEST(AnimationClipSet, ClipStopsAtItsEndUnlessItLoops) {
    struct Case {
        const char* clip;
        float dt;
        double seconds;
        bool playing;
        // Expected position within the clip. A loop wraps by its length, so 3.0 s of Run leaves
        // 3.0 - 4 * 0.7 = 0.2, while a clip that plays once is held at its length. The 10 s steps
        // get there in a single update, which for Run must wrap 14 loops at once.
        float time;
    };
    const Case cases[] = {
        {"Smoke", 1.0f / 60.0f, 2.4, true, 2.4f},
        {"Smoke", 1.0f / 60.0f, 3.0, false, 2.5f},  // holds its last pose
        {"Smoke", 10.0f, 10.0, false, 2.5f},
        {"Run", 1.0f / 60.0f, 3.0, true, std::fmod(3.0f, 0.7f)},
        {"Run", 10.0f, 10.0, true, std::fmod(10.0f, 0.7f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " for " << c.seconds << " s");
        AnimationClipSet clips = Walker();
        clips.Play(c.clip);
        Advance(clips, c.seconds, c.dt);
        EXPECT_EQ(clips.IsPlaying(c.clip), c.playing);
        EXPECT_EQ(clips.isPlaying(), c.playing);
        EXPECT_NEAR(clips.time(), c.time, 1e-3);
        // The name stays current even after the clip has finished.
        EXPECT_EQ(clips.currentClip(), c.clip);
    }
}

TEST(AnimationClipSet, PlayingTheRunningClipAgainKeepsItGoing) {
    AnimationClipSet clips = Walker();
    clips.Play("Smoke");
    Advance(clips, 2.0, 0.1f);
    clips.Play("Smoke");  // asked for every frame by movement code
    EXPECT_NEAR(clips.time(), 2.0f, 1e-4);
    // Smoke has 0.5 s left of its 2.5 s, so these ten steps run past its end.
    Advance(clips, 1.0, 0.1f);
    EXPECT_FALSE(clips.IsPlaying("Smoke"));
    clips.Play("Smoke");  // once finished, it starts over
    EXPECT_TRUE(clips.IsPlaying("Smoke"));
    EXPECT_FLOAT_EQ(clips.time(), 0.0f);
}

TEST(AnimationClipSet, PlayWithoutANameUsesTheDefaultClip) {
    AnimationClipSet clips = Walker();
    EXPECT_TRUE(clips.Play());
    EXPECT_TRUE(clips.IsPlaying("Idle"));

    // With no default named, the first clip in the list takes the role.
    AnimationClipSet firstIsDefault({{"Dance", 1.0f, true}, {"Bow", 1.0f, false}});
    EXPECT_EQ(firstIsDefault.defaultClip(), "Dance");
    EXPECT_TRUE(firstIsDefault.SetDefaultClip("Bow"));
    EXPECT_TRUE(firstIsDefault.Play());
    EXPECT_TRUE(firstIsDefault.IsPlaying("Bow"));
}

TEST(AnimationClipSet, ReportsClipLengths) {
    AnimationClipSet clips = Walker();
    EXPECT_FLOAT_EQ(clips.GetClipLength("Smoke").value(), 2.5f);
    EXPECT_FALSE(clips.GetClipLength("Fly").has_value());
    EXPECT_TRUE(clips.HasClip("Run"));
    EXPECT_EQ(clips.clips().size(), 3u);
}

TEST(AnimationClipSet, BadNamesAndClipsWarnAndChangeNothing) {
    AnimationClipSet clips = Walker();
    clips.SetDebugName("Vendor");
    clips.Play("Run");
    LogCapture log;
    EXPECT_FALSE(clips.Play("Fly"));
    EXPECT_FALSE(clips.CrossFade("Fly", 0.3f));
    EXPECT_FALSE(clips.SetDefaultClip("Fly"));
    EXPECT_FALSE(clips.AddClip({"Run", 1.0f, false}));
    EXPECT_FALSE(clips.AddClip({"", 1.0f, false}));
    EXPECT_FALSE(clips.AddClip({"Jump", -1.0f, false}));
    EXPECT_FALSE(clips.AddClip({"Jump", NAN, false}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 7);
    EXPECT_TRUE(log.Contains("Animation \"Vendor\": Play: no clip \"Fly\""));
    EXPECT_TRUE(log.Contains("AddClip: clip \"Run\" is already in the set"));
    EXPECT_TRUE(clips.IsPlaying("Run"));
    EXPECT_EQ(clips.defaultClip(), "Idle");
    // The refused duplicate had length 1.0, so 0.7 shows that the first entry was kept.
    EXPECT_FLOAT_EQ(clips.GetClipLength("Run").value(), 0.7f);
    EXPECT_FALSE(clips.HasClip("Jump"));

    AnimationClipSet empty;
    EXPECT_FALSE(empty.Play());
    // The same capture is still counting: seven refusals above plus this Play on an empty set.
    EXPECT_EQ(log.Count(LogLevel::Warning), 8);
}

TEST(AnimationClipSet, StopEndsTheClip) {
    AnimationClipSet clips = Walker();
    clips.Play("Run");
    clips.Stop();
    EXPECT_FALSE(clips.isPlaying());
    clips.Update(0.1f);
    // Time was still 0 at Stop, so this shows that an update no longer advances a stopped clip.
    EXPECT_FLOAT_EQ(clips.time(), 0.0f);
}

}  // namespace
}  // namespace engine
