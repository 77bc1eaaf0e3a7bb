/*
 * Saves, loads and replays recorded input, and checks what happens with damaged files and failed
 * writes. A recording takes one frame at a time but stores only the changes between frames; Frame
 * rebuilds the full state of an index and Apply passes it to the engine's input. Loading checks
 * each field and how the fields agree, and its errors begin with the path or name it. The tests
 * work on temporary files and remove them at the end.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

#include <filesystem>
#include <fstream>

#include "app/InputRecording.h"
#include "engine/core/Input.h"

using app::InputFrame;
using app::InputRecording;

namespace {
// The process id is part of the name, so test processes running at the same time do not overwrite
// each other's files.
std::string TempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("pb-input-" + std::to_string(::getpid()) + "-" + name)).string();
}
}  // namespace

TEST(InputRecording, SavedRunLoadsBackFrameForFrame) {
    InputRecording r;
    r.scene = "Arena";
    r.seed = 42;
    r.fps = 30;
    // The six frames cover the kinds of change: frame 1 moves an axis, 2 holds it and adds a key,
    // 3 drops both and presses another, 4 lets go of everything and 5 moves a different axis.
    std::vector<InputFrame> frames(6);
    frames[1].axes["Horizontal"] = 0.5f;
    frames[2] = frames[1];
    frames[2].keys.insert("space");
    frames[3].keys.insert("button:Fire1");  // axis released, space up, fire down
    frames[5].axes["Vertical"] = -1;
    for (const auto& f : frames) r.Append(f);
    std::string path = TempFile("roundtrip.json");
    std::string error;
    ASSERT_TRUE(r.Save(path, &error)) << error;
    InputRecording back;
    ASSERT_TRUE(InputRecording::Load(path, back, &error)) << error;
    EXPECT_EQ(back.scene, "Arena");
    EXPECT_EQ(back.seed, 42u);
    EXPECT_EQ(back.fps, 30);
    // Checked before the loop, since Frame answers with an empty state past the end and a short
    // recording could otherwise pass for quiet frames.
    ASSERT_EQ(back.frameCount(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(back.Frame(i), frames[i]) << "frame " << i;
    std::filesystem::remove(path);
}

TEST(InputRecording, ApplyingFramesPressesAndReleasesKeys) {
    InputRecording r;
    InputFrame first;
    first.keys.insert("space");
    first.axes["Horizontal"] = 1;
    r.Append(first);
    // An empty frame after the press is what makes the release: the key is missing from it, so
    // applying it must lift the key.
    r.Append({});
    r.Append({});
    engine::Input input;
    r.Apply(0, input);
    // Apply comes before BeginFrame, and the press is read as new in the frame that then begins.
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1);
    r.Apply(1, input);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp("space"));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0);
}

TEST(InputRecording, BadFilesNameTheField) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Each text breaks one rule, and its error names the field or the item of the changes. The
    // frame 5 in a recording of 2 frames, for example, lies past the end.
    const Case cases[] = {
        {"[1, 2]", "is not a JSON object"},
        {R"({"seed": 1, "fps": 60, "frameCount": 1, "changes": []})", "field \"scene\": expected a string"},
        {R"({"scene": "A", "seed": -3, "fps": 60, "frameCount": 1, "changes": []})",
         "field \"seed\": expected a whole number"},
        {R"({"scene": "A", "seed": 1, "fps": 60, "frameCount": 2, "changes": [{"frame": 5}]})",
         "changes item 0: field \"frame\": out of order or past the end"},
        {R"({"scene": "A", "seed": 1, "fps": 60, "frameCount": 2, "changes": [{"frame": 0, "axes": {"H": "x"}}]})",
         "changes item 0: axis \"H\": expected a number"},
    };
    std::string path = TempFile("bad.json");
    for (const auto& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before Load opens the file. Opening it also clears what the previous case wrote.
        std::ofstream(path) << c.text;
        InputRecording r;
        std::string error;
        EXPECT_FALSE(InputRecording::Load(path, r, &error));
        EXPECT_EQ(error, path + ": " + c.error);
    }
    std::filesystem::remove(path);
}

TEST(InputRecording, AFolderOrAMissingFileIsAnErrorNamingIt) {
    const std::string dir = TempFile("folder");
    // Without this folder the first Load would report a missing file, not a folder.
    std::filesystem::create_directories(dir);
    InputRecording r;
    std::string error;
    EXPECT_FALSE(InputRecording::Load(dir, r, &error));
    EXPECT_EQ(error, dir + ": is a folder, not a file");
    EXPECT_FALSE(InputRecording::Load(dir + "/none.json", r, &error));
    EXPECT_EQ(error, "no such file: " + dir + "/none.json");
    std::filesystem::remove_all(dir);
}

TEST(InputRecording, StorageFollowsTheChangesNotTheClaimedFrameCount) {
    // A few bytes asking for a hundred million frames: only the one change is kept.
    const std::string path = TempFile("long.json");
    std::ofstream(path) << R"({"scene": "A", "seed": 1, "fps": 60, "frameCount": 100000000,
                              "changes": [{"frame": 5, "down": ["space"]}]})";
    InputRecording r;
    std::string error;
    ASSERT_TRUE(InputRecording::Load(path, r, &error)) << error;
    // The claimed length is kept as a number, while the storage holds the single change.
    EXPECT_EQ(r.frameCount(), 100'000'000u);
    EXPECT_EQ(r.changeCount(), 1u);
    // Frame 4 lies just before the change and frame 5 is the change itself. The last frame,
    // 99,999,999, still holds the key because no later change lets it go.
    EXPECT_TRUE(r.Frame(4).keys.empty());
    EXPECT_EQ(r.Frame(5).keys.count("space"), 1u);
    EXPECT_EQ(r.Frame(99'999'999).keys.count("space"), 1u);
    EXPECT_TRUE(r.Frame(100'000'000).keys.empty()) << "past the end nothing is held";
    std::filesystem::remove(path);
}

TEST(InputRecording, FieldsAreAsStrictAsTheCommandLineAndAgreeWithEachOther) {
    struct Case {
        std::string fields;  // after scene and seed
        std::string error;   // empty: loads
    };
    const std::string fps = "field \"fps\": expected a whole number from 1 to 1000";
    // The upper limit of frameCount is 2^53, and the refused 2^53 + 1 is the first whole number a
    // double cannot hold, so it has to be caught before any rounding. The hashes must match the
    // whole seconds: 120 frames at 60 fps need two, and 119 need one, since the unfinished second
    // does not count.
    const Case cases[] = {
        {R"("fps": 2147483647, "frameCount": 1)", fps},
        {R"("fps": 4294967297, "frameCount": 1)", fps},  // wrapped to 1 when narrowed first
        {R"("fps": 1001, "frameCount": 1)", fps},
        {R"("fps": 0, "frameCount": 1)", fps},
        {R"("fps": 60.5, "frameCount": 1)", fps},
        {R"("fps": 1000, "frameCount": 1)", ""},
        {R"("fps": 60, "frameCount": 0)", "field \"frameCount\": expected a whole number from 1 to 9007199254740992"},
        {R"("fps": 60, "frameCount": 9007199254740993)",
         "field \"frameCount\": expected a whole number from 1 to 9007199254740992"},
        {R"("fps": 60, "frameCount": 120, "secondHashes": ["00000000000000aa"])",
         "field \"secondHashes\": 1 hashes, but \"frameCount\" 120 at 60 fps makes 2 whole seconds"},
        {R"("fps": 60, "frameCount": 100000000, "secondHashes": [])",
         "field \"secondHashes\": 0 hashes, but \"frameCount\" 100000000 at 60 fps makes 1666666 whole seconds"},
        {R"("fps": 60, "frameCount": 60, "secondHashes": ["xyz"])",
         "field \"secondHashes\" item 0: expected 16 hexadecimal digits"},
        {R"("fps": 60, "frameCount": 60, "finalHash": 12)", "field \"finalHash\": expected 16 hexadecimal digits"},
        {R"("fps": 60, "frameCount": 119, "secondHashes": ["00000000000000aa"], "finalHash": "00000000000000bb")", ""},
    };
    const std::string path = TempFile("fields.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // The fields of the case complete an otherwise valid object, so an error can only come
        // from them.
        std::ofstream(path) << R"({"scene": "A", "seed": 1, "changes": [], )" << c.fields << "}";
        InputRecording r;
        std::string error;
        EXPECT_EQ(InputRecording::Load(path, r, &error), c.error.empty());
        if (!c.error.empty()) {
            EXPECT_EQ(error, path + ": " + c.error);
        }
    }
    std::filesystem::remove(path);
}

TEST(InputRecording, HashesSurviveTheRoundTrip) {
    InputRecording r;
    // 130 frames make two whole seconds at 60 fps and a rest of 10 frames, which fits the two
    // hashes below. Load would refuse another number of them.
    for (int i = 0; i < 130; ++i) r.Append({});
    // Both values use all 64 bits, more than a double can hold exactly, so a hash written as a
    // JSON number could come back changed.
    r.secondHashes = {0x0123456789abcdefu, 0xfedcba9876543210u};
    r.finalHash = 0x42u;
    const std::string path = TempFile("hashes.json");
    std::string error;
    ASSERT_TRUE(r.Save(path, &error)) << error;
    InputRecording back;
    ASSERT_TRUE(InputRecording::Load(path, back, &error)) << error;
    EXPECT_EQ(back.secondHashes, r.secondHashes);
    EXPECT_EQ(back.finalHash, r.finalHash);
    std::filesystem::remove(path);
}

namespace {

// While alive, no file of this process may grow past `bytes`: writes past it fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Going past the limit raises this signal, which ends the process by default. While it is
        // ignored, the write fails with an error that Save can report.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit goes down. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the signal gets its old handling back, so no write in between
        // can end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

// Reads the bytes unchanged, so that two states of a file can be compared exactly. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(InputRecording, AFailedSaveKeepsThePreviousFileAndSaysWhy) {
    const std::string dir = TempFile("save");
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/run.json";
    InputRecording small;
    small.scene = "Old";
    small.Append({});
    std::string error;
    ASSERT_TRUE(small.Save(path, &error)) << error;
    // Kept to prove later that the failed save left every byte of the old file alone.
    const std::string before = ReadAll(path);

    InputRecording large;
    large.scene = "New";
    for (int i = 0; i < 5000; ++i) {
        InputFrame f;
        // The axis flips in each frame, so all 5000 frames are changes and the file must grow past
        // the 4096 bytes allowed below. A steady axis would be stored as one change and fit.
        f.axes["Horizontal"] = (i % 2) ? 0.5f : -0.5f;
        large.Append(f);
    }
    {
        // The limit holds for this block only, and it is gone before the checks that follow.
        FileSizeLimit full(4096);
        EXPECT_FALSE(large.Save(path, &error));
    }
    // The reason given by the system stands between this start and the part checked next, and is
    // left open here.
    EXPECT_EQ(error.rfind(path + ": not saved (writing failed: ", 0), 0u) << error;
    EXPECT_NE(error.find("; the previous file is kept"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), before) << "the old recording is whole";
    size_t files = 0;
    // Counts the regular files in the folder. Only run.json may remain, so a half-written
    // temporary file would make it two.
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";

    // A small recording on a full disk once left an empty file and said nothing.
    {
        // With one byte allowed even the small recording cannot be written, so the failure must be
        // noticed for short files too.
        FileSizeLimit full(1);
        EXPECT_FALSE(small.Save(dir + "/new.json", &error));
    }
    // No file had this name before, so the message leaves out the part about a previous file being
    // kept.
    EXPECT_EQ(error, dir + "/new.json: not saved (writing failed: File too large)");
    EXPECT_FALSE(std::filesystem::exists(dir + "/new.json"));

    // A folder that does not exist: nothing was there to keep.
    EXPECT_FALSE(small.Save(dir + "/no/such/run.json", &error));
    // Here the save fails earlier, at creating the temporary file, and the message tells that step
    // apart from a failed write.
    EXPECT_EQ(error, dir + "/no/such/run.json: not saved (cannot create a temporary file beside it: No such file or directory)");
    std::filesystem::remove_all(dir);
}
