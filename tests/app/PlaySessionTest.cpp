// Whole runs of the arena as the program plays them: the bot against the arena's enemies, a
// recording of its input played back, and the seed's effect on the final state.

#include "app/PlaySession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/InputRecording.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/game/GameContent.h"

namespace {

// The directory carries the test's name, so recordings and saved data of one test are not found by
// another, and TearDown removes it with all its contents.
class PlaySessionTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    std::string dir = ::testing::TempDir() + "pocketbrawl-play-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The 300 seconds are simulated time and act as an upper limit for runs the bot finishes;
    // tests that need an exact or short run overwrite the field on the returned copy.
    app::PlayOptions Arena(uint64_t seed) const {
        app::PlayOptions o;
        o.scene = "Arena";
        o.bot = true;
        o.seed = seed;
        o.quiet = true;
        o.dataDir = dir;
        o.seconds = 300;
        return o;
    }
};

TEST_F(PlaySessionTest, TheBotWinsTheArenaForSeedsOneToFive) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        std::vector<std::string> lines;
        app::PlayHooks hooks;
        hooks.timeline = [&](const std::string& line) { lines.push_back(line); };
        app::PlayResult r = app::Play(Arena(seed), hooks);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.summary.outcome, "won") << "seed " << seed;
        int deaths = 0;
        // The comparison adds 0 or 1, so a line counts once however often the text occurs in it.
        for (const auto& l : lines) deaths += l.find(" died") != std::string::npos;
        EXPECT_EQ(deaths, 3) << "seed " << seed << ": the knife fighter, the gunman and the grenadier";
    }
}

TEST_F(PlaySessionTest, TheTimelineNamesWhatDealtEachHit) {
    std::vector<std::string> lines;
    app::PlayHooks hooks;
    hooks.timeline = [&](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(app::Play(Arena(1), hooks).ok);
    bool rifleHit = false;
    for (const auto& l : lines) rifleHit = rifleHit || l.find("damage from Player's Rifle") != std::string::npos;
    EXPECT_TRUE(rifleHit);
}

TEST_F(PlaySessionTest, ARecordedBotRunReplaysToTheSameHash) {
    app::PlayOptions record = Arena(3);
    record.record = dir + "/run.json";
    app::PlayResult original = app::Play(record);
    ASSERT_TRUE(original.ok) << original.error;

    // Scene, seed and frame count are not set here; the recording holds them, so an equal hash
    // also shows that they were read back.
    app::PlayOptions replay;
    replay.replay = record.record;
    replay.quiet = true;
    replay.dataDir = dir;
    app::PlayResult again = app::Play(replay);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.summary.frames, original.summary.frames);
    EXPECT_EQ(again.summary.outcome, original.summary.outcome);
    EXPECT_EQ(again.summary.hash, original.summary.hash);

    // The buttons are part of the recording: without them the replay ends elsewhere.
    app::InputRecording recorded;
    ASSERT_TRUE(app::InputRecording::Load(*record.record, recorded, nullptr));
    app::InputRecording stripped;
    stripped.scene = recorded.scene;
    stripped.seed = recorded.seed;
    stripped.fps = recorded.fps;
    // The copy keeps scene, seed, rate, frame count and the rest of each frame's input, so the
    // cleared buttons are what makes the run end in another state.
    for (uint64_t i = 0; i < recorded.frameCount(); ++i) {
        app::InputFrame f = recorded.Frame(i);
        f.buttons.clear();
        stripped.Append(f);
    }
    ASSERT_TRUE(stripped.Save(dir + "/stripped.json", nullptr));
    replay.replay = dir + "/stripped.json";
    EXPECT_NE(app::Play(replay).summary.hash, original.summary.hash);
}

TEST_F(PlaySessionTest, OneSeedOneHashTwoSeedsTwo) {
    // Every call plays a new run from the start. Two runs with seed 4 must agree, which catches
    // state left over between runs, and three seconds are enough for seed 5 to give another hash.
    auto hash = [&](uint64_t seed) {
        app::PlayOptions o = Arena(seed);
        o.seconds = 3;
        return app::Play(o).summary.hash;
    };
    EXPECT_EQ(hash(4), hash(4));
    EXPECT_NE(hash(4), hash(5));
}

TEST_F(PlaySessionTest, ASceneThatDoesNotLoadIsAnErrorNamingIt) {
    app::PlayOptions o = Arena(1);
    o.scene = "Nowhere";
    app::PlayResult r = app::Play(o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("scenes/Nowhere.json"), std::string::npos) << r.error;
}

}  // namespace

// Short runs of the menu through its buttons.
TEST_F(PlaySessionTest, PressesFollowTheMenuThroughItsPanelsAndScenes) {
    // The line may occur anywhere in the run. That matters for Creditos followed by Volver: the
    // run ends in Menu again, so the final scene alone would not show that Creditos had been
    // loaded.
    struct Case {
        std::vector<std::string> presses;
        std::string outcome, scene, line;
    };
    const Case cases[] = {
        {{"Niveles"}, "done", "Menu", "levels: 1 open 0/12, 2 open 0/15, 3 locked 0/16, 4 locked 0/16, 5 locked 0/16"},
        {{"Videos", "Creditos_Video"}, "left", "Creditos", "scene Creditos loaded"},
        {{"Creditos", "Volver"}, "done", "Menu", "scene Creditos loaded"},
        {{"Videos", "Historia", "Saltar"}, "left", "Level_1", "scene Intro loaded"},
    };
    for (const auto& c : cases) {
        // Progress saved by one case must not reach the next, where it could change the level
        // counts for instance; Play therefore starts with a data directory that does not exist.
        std::filesystem::remove_all(dir);
        app::PlayOptions o;
        o.scene = "Menu";
        o.bot = true;
        o.presses = c.presses;
        o.quiet = true;
        o.dataDir = dir;
        o.seconds = 60;
        std::vector<std::string> lines;
        app::PlayHooks hooks;
        hooks.timeline = [&](const std::string& l) { lines.push_back(l); };
        app::PlayResult r = app::Play(o, hooks);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.summary.outcome, c.outcome) << c.presses.back();
        EXPECT_EQ(r.summary.scene, c.scene) << c.presses.back();
        bool found = false;
        for (const auto& l : lines) found = found || l.find(c.line) != std::string::npos;
        EXPECT_TRUE(found) << c.line;
    }
}

TEST_F(PlaySessionTest, TheMenusExitButtonEndsTheRun) {
    app::PlayOptions o;
    o.scene = "Menu";
    o.presses = {"Salir"};
    o.bot = true;
    o.quiet = true;
    o.dataDir = dir;
    o.seconds = 60;
    app::PlayResult r = app::Play(o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary.outcome, "left");
    // The limit is 60 simulated seconds, so a run that ignored the button would fail here even if
    // it ended without an error.
    EXPECT_LT(r.summary.simSeconds, 5.0) << "not played on to the limit";
}

TEST_F(PlaySessionTest, NothingIsPressedUnderTheLoadingScreen) {
    app::PlayOptions o;
    o.scene = "Menu";
    o.presses = {"Niveles", "Celda1", "Volver"};  // the panel stops taking presses, then the overlay covers it
    o.bot = true;
    o.quiet = true;
    o.dataDir = dir;
    // The run is expected to reach this limit with Volver still unpressed, hence the outcome
    // timeout and not done.
    o.seconds = 3;
    std::vector<std::string> lines;
    app::PlayHooks hooks;
    hooks.timeline = [&](const std::string& l) { lines.push_back(l); };
    app::PlayResult r = app::Play(o, hooks);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary.outcome, "timeout");
    EXPECT_EQ(r.summary.scene, "Level_1");
    // Checked on every line, as one press of Volver at any moment of the run would break the rule.
    for (const auto& l : lines) EXPECT_EQ(l.find("pressed Volver"), std::string::npos) << l;
}


TEST_F(PlaySessionTest, AProfiledRunEndsWithTheStageTableAndKeepsItsHash) {
    // Both runs use seed 2 and differ in the profile flag alone, so a changed hash would mean that
    // measuring affects the simulation.
    app::PlayResult plain = app::Play(Arena(2));
    app::PlayOptions o = Arena(2);
    o.profile = true;
    app::PlayResult profiled = app::Play(o);
    ASSERT_TRUE(plain.ok && profiled.ok) << plain.error << profiled.error;
    EXPECT_TRUE(plain.profile.empty());
    EXPECT_EQ(profiled.summary.hash, plain.summary.hash) << "timing changes nothing in the game";
    EXPECT_NE(profiled.profile.find("frame profile over " + std::to_string(profiled.summary.frames) + " frames"),
              std::string::npos)
        << profiled.profile;
    // The labels are matched with their exact spacing, so a change to the table's layout shows up
    // here too.
    for (const char* row : {"2b   physics step", "5  navigation and animators", "whole frame"})
        EXPECT_NE(profiled.profile.find(row), std::string::npos) << row;
}

TEST_F(PlaySessionTest, ACrowdIsAddedToTheArena) {
    app::PlayOptions o = Arena(1);
    o.crowd = 20;
    o.seconds = 3;
    app::PlayResult r = app::Play(o);
    ASSERT_TRUE(r.ok) << r.error;
    // Seed and length match the crowded run, which leaves the crowd of 20 as the difference
    // between the hashes.
    app::PlayOptions without = Arena(1);
    without.seconds = 3;
    EXPECT_NE(r.summary.hash, app::Play(without).summary.hash) << "the same three seconds without the crowd";
}

// The golden hash: the arena with nobody at the stick, seed 1, 600 frames at 60 a second. The
// enemies, their navigation, physics, contacts and random draws all feed it. A change that moves it
// says why in its commit and puts the new value here.
TEST_F(PlaySessionTest, TheArenaLeftAloneReachesItsPinnedHash) {
    constexpr uint64_t kPinned = 0x8bd278a94f2375c2ull;
    app::PlayOptions o = Arena(1);
    o.bot = false;
    o.seconds = 10;
    app::PlayResult r = app::Play(o);
    ASSERT_TRUE(r.ok) << r.error;
    // This comes first and is fatal because a run that stopped early has a different hash for that
    // reason alone; 10 seconds at 60 frames a second must give 600.
    ASSERT_EQ(r.summary.frames, 600u) << "outcome " << r.summary.outcome;
    char actual[32];
    // Sixteen zero-padded digits with prefix and suffix form a literal that can replace kPinned as
    // it stands.
    std::snprintf(actual, sizeof actual, "0x%016llxull", static_cast<unsigned long long>(r.summary.hash));
    EXPECT_EQ(r.summary.hash, kPinned) << "the state hash moved; it is now " << actual;
}

namespace {

// Moves its object one step up every frame from simulated second `from` on.
class LateMover : public engine::Behaviour {
    PB_COMPONENT(LateMover)
public:
    float from = 0;
    void Update() override {
        // The move is repeated on each frame, so once `from` is reached the state keeps drifting
        // away from the recording.
        if (world().time().time >= from) transform().SetPosition(transform().position() + engine::Vector3(0, 1, 0));
    }
};
PB_REGISTER_COMPONENT(LateMover)

TEST_F(PlaySessionTest, AReplayOfAChangedSceneReportsTheSecondItFirstDiffers) {
    app::PlayOptions record = Arena(2);
    record.seconds = 5;
    record.record = dir + "/run.json";
    app::PlayResult original = app::Play(record);
    ASSERT_TRUE(original.ok) << original.error;
    ASSERT_EQ(original.summary.frames, 300u) << original.summary.outcome;
    app::InputRecording kept;
    ASSERT_TRUE(app::InputRecording::Load(*record.record, kept, nullptr));
    // One hash is kept for each simulated second: 300 frames at 60 a second give 5. The final hash
    // is stored separately.
    EXPECT_EQ(kept.secondHashes.size(), 5u);
    EXPECT_EQ(kept.finalHash, original.summary.hash);

    app::PlayOptions replay;
    replay.replay = record.record;
    replay.quiet = true;
    replay.dataDir = dir;
    app::PlayResult same = app::Play(replay);
    ASSERT_TRUE(same.ok) << same.error;
    EXPECT_EQ(same.mismatch, "");

    // The same input against a scene changed from the fourth second on.
    app::PlayHooks changed;
    changed.afterLoad = [](engine::World& world) {
        auto* mover = world.roots().front()->AddComponent<LateMover>();
        // Frame 180 closes second 3 before the mover starts, so its hash still matches. Movement
        // begins near frame 210, and the next stored hash, at frame 240, is the first to differ,
        // which is reported as second 4.
        mover->from = 3.5f;
    };
    app::PlayResult other = app::Play(replay, changed);
    ASSERT_TRUE(other.ok) << other.error;
    EXPECT_EQ(other.mismatch, *record.record + ": replay differs: the state first differs from the recording's in "
                                               "simulated second 4 (by frame 240; it matched at frame 180)");

    // Without the trail only the end can be compared.
    kept.secondHashes.clear();
    // Saving over the same path means the replay options still point at the recording, now without
    // its per-second hashes.
    ASSERT_TRUE(kept.Save(*record.record, nullptr));
    other = app::Play(replay, changed);
    // Searching backwards from position 0 tests for a prefix, so the hash values after it need not
    // be known.
    EXPECT_EQ(other.mismatch.rfind(*record.record + ": replay differs: the final state hash is ", 0), 0u) << other.mismatch;
}

TEST_F(PlaySessionTest, ARunThatWentOnAfterItsOutcomeReplaysToItsEnd) {
    // Level_1 is won from the menu and the bot presses on back to the menu: the outcome is decided
    // well before the recording ends, and the replay must not stop there.
    app::PlayOptions record;
    record.scene = "Menu";
    record.bot = true;
    record.presses = {"Niveles", "Celda1", "Victoria_Menu"};
    record.quiet = true;
    record.dataDir = dir + "/recorded";
    record.seconds = 200;
    record.record = dir + "/run.json";
    app::PlayResult original = app::Play(record);
    ASSERT_TRUE(original.ok) << original.error;
    // Both checks confirm the situation the test needs: a win already decided, followed by a
    // return to Menu. Otherwise a matching replay would prove little.
    ASSERT_EQ(original.summary.outcome, "won");
    ASSERT_EQ(original.summary.scene, "Menu");

    app::PlayOptions replay;
    replay.replay = record.record;
    replay.quiet = true;
    replay.dataDir = dir + "/replayed";  // a fresh store, as the recorded run had
    app::PlayResult again = app::Play(replay);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.mismatch, "");
    EXPECT_EQ(again.summary.frames, original.summary.frames);
    EXPECT_EQ(again.summary.outcome, "won");
    EXPECT_EQ(again.summary.scene, "Menu");
    EXPECT_EQ(again.summary.hash, original.summary.hash);
}

TEST_F(PlaySessionTest, AReplayWhoseLengthIsNoRunIsRefused) {
    const std::string path = dir + "/odd.json";
    // The temporary stream closes at the end of the statement, so the file is complete before Play
    // reads it.
    std::ofstream(path) << R"({"scene": "Arena", "seed": 1, "fps": 1000, "frameCount": 1, "changes": []})";
    app::PlayOptions replay;
    replay.replay = path;
    replay.quiet = true;
    replay.dataDir = dir;
    // At 1000 frames a second this is 0.0001 * 1000 = 0.1 frames, below the one frame a run needs.
    // The recording itself has one frame, so the time limit is what gets refused.
    replay.seconds = 1e-4;
    app::PlayResult r = app::Play(replay);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "--seconds 0.0001 s at 1000 fps is less than one frame");
}

}  // namespace
