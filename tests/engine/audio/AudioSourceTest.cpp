/*
 * Plays clips through an AudioSource and reads the outcome back from the world's AudioLog, from
 * isPlaying and from the play position, so no sound has to be heard. The fixture gives each test a
 * world with one source under a Player object and two clips of known length, 1 s and 0.25 s,
 * against which the stepped time is measured. Listener volume is static and shared between tests,
 * so the fixture puts it back to 1 when a test ends.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct AudioSourceTest : ::testing::Test {
    AudioSourceTest() {
        // The source sits on a child so that log lines show the full path, "Player/audio", and not
        // just the object's name.
        GameObject* player = world.CreateGameObject("Player");
        source = world.CreateGameObject("audio", player)->AddComponent<AudioSource>();
    }
    ~AudioSourceTest() override { AudioListener::SetVolume(1.0f); }

    AudioLog& log() { return world.GetSystem<AudioLog>(); }

    World world;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> die = AudioClip::Make("die", 1.0f);
    std::shared_ptr<AudioClip> chirp = AudioClip::Make("chirp", 0.25f);
};

TEST_F(AudioSourceTest, PlayOneShotAppearsInTheAudioLog) {
    world.StepFrames(120);
    source->PlayOneShot(die, 0.5f);
    ASSERT_EQ(log().entries().size(), 1u);
    const AudioLog::Entry& e = log().entries()[0];
    EXPECT_EQ(e.Format(), "frame 120: Player/audio played die (one-shot)");
    EXPECT_EQ(e.kind, AudioLog::Kind::OneShot);
    EXPECT_FLOAT_EQ(e.volume, 0.5f);
    EXPECT_FALSE(e.positional);  // a source made in code is 2D
    source->SetClip(chirp);
    source->Play();
    EXPECT_EQ(log().Lines().back(), "frame 120: Player/audio played chirp");
    EXPECT_EQ(log().CountClip("die"), 1);
}

TEST_F(AudioSourceTest, PlayLastsTheClipsLengthOfRealTimeAlsoWhenPaused) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        world.time().timeScale = scale;
        source->SetClip(die);
        source->Play();
        int frames = 0;
        // Sound runs on real time: 60 frames of 1/60 s use up the 1 s clip even with a time scale
        // of 0. The limit of 1000 frames ends the loop with a failed count if the source never
        // stops.
        while (source->isPlaying() && frames < 1000) {
            world.Step(1.0f / 60.0f);
            ++frames;
        }
        EXPECT_EQ(frames, 60);
    }
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromItsBeginning) {
    source->SetClip(die);
    source->Play();
    world.RunFor(0.75);
    EXPECT_NEAR(source->time(), 0.75f, 1e-4);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    world.RunFor(0.75);
    EXPECT_TRUE(source->isPlaying());  // 0.75 s into the new play, not 1.5 s into the old
    EXPECT_EQ(log().CountClip("die"), 2);
}

TEST_F(AudioSourceTest, LoopingSourcePlaysUntilStopped) {
    source->SetClip(chirp);
    source->SetLoop(true);
    source->Play();
    // The 0.25 s clip fits eight times into 2.0 s, which leaves 0.1 s of the ninth round as the
    // play position.
    world.RunFor(2.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-3);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsCountTowardIsPlayingAndStopDoesNotCutThem) {
    source->PlayOneShot(chirp);
    EXPECT_TRUE(source->isPlaying());
    // Stop ends what Play started and leaves one-shots running, so the source reports playing
    // until the chirp's 0.25 s have passed.
    source->Stop();
    EXPECT_TRUE(source->isPlaying());
    world.RunFor(0.25);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeScalesWhatIsLoggedAndStaysWithinRange) {
    struct Case {
        float set;
        float reads;
    };
    // Values outside 0 to 1 are clamped, and NaN reads back as 0, so it cannot spread into the
    // volumes multiplied from it.
    const Case cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        AudioListener::SetVolume(c.set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.reads) << c.set;
    }
    AudioListener::SetVolume(0.5f);
    source->SetVolume(0.8f);
    source->PlayOneShot(die);
    // The logged volume is the product of source and listener, 0.8 * 0.5 = 0.4, with the
    // one-shot's own scale left at its default.
    EXPECT_FLOAT_EQ(log().entries().back().volume, 0.4f);
}

TEST_F(AudioSourceTest, PlayClipAtPointMakesAPositionalSourceThatGoesAwayAfterTheClip) {
    world.StepFrames(5);
    AudioSource::PlayClipAtPoint(chirp, Vector3(3, 0, 4), 0.7f);
    GameObject* temp = world.Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->transform().position(), Vector3(3, 0, 4));
    ASSERT_EQ(log().entries().size(), 1u);
    EXPECT_TRUE(log().entries()[0].positional);
    EXPECT_FLOAT_EQ(log().entries()[0].volume, 0.7f);
    world.time().timeScale = 0.0f;  // sound, and its clean-up, go on in a pause
    // The two runs straddle the chirp's end at 0.25 s: the temporary object must still exist at
    // 0.2 s and be gone by 0.3 s.
    world.RunFor(0.2);
    EXPECT_NE(world.Find("One shot audio"), nullptr);
    world.RunFor(0.1);
    EXPECT_EQ(world.Find("One shot audio"), nullptr);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnActivationAndDeactivationStops) {
    GameObject* music = world.CreateGameObject("music");
    // Deactivated before the source is added, so that clip and loop are set by the time activation
    // starts the play. No call to Play is made in this test.
    music->SetActive(false);
    auto* s = music->AddComponent<AudioSource>();
    s->SetClip(die);
    s->SetLoop(true);
    EXPECT_FALSE(s->isPlaying());
    music->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(log().Contains("music played die"));
    music->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, NothingToPlayWarnsAndLogsNothing) {
    // Three refusals with one warning each: no clip set, a null one-shot, and a source whose
    // object is inactive. None of them may leave an entry in the log.
    LogCapture warnings;
    source->Play();  // no clip
    source->PlayOneShot(nullptr);
    source->SetClip(die);
    source->gameObject().SetActive(false);
    source->Play();
    EXPECT_EQ(warnings.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log().entries().empty());
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace engine
