#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/InputRecording.h"
#include "engine/core/Input.h"

using app::InputFrame;
using app::InputRecording;

namespace {
std::string TempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("pb-input-" + std::to_string(::getpid()) + "-" + name)).string();
}
}  // namespace

TEST(InputRecording, SavedRunLoadsBackFrameForFrame) {
    InputRecording r;
    r.scene = "Arena";
    r.seed = 42;
    r.fps = 30;
    r.frames.resize(6);
    r.frames[1].axes["Horizontal"] = 0.5f;
    r.frames[2] = r.frames[1];
    r.frames[2].keys.insert("space");
    r.frames[3].keys.insert("button:Fire1");  // axis released, space up, fire down
    r.frames[5].axes["Vertical"] = -1;
    std::string path = TempFile("roundtrip.json");
    std::string error;
    ASSERT_TRUE(r.Save(path, &error)) << error;
    InputRecording back;
    ASSERT_TRUE(InputRecording::Load(path, back, &error)) << error;
    EXPECT_EQ(back.scene, "Arena");
    EXPECT_EQ(back.seed, 42u);
    EXPECT_EQ(back.fps, 30);
    EXPECT_EQ(back.frames, r.frames);
    std::filesystem::remove(path);
}

TEST(InputRecording, ApplyingFramesPressesAndReleasesKeys) {
    InputRecording r;
    r.frames.resize(3);
    r.frames[0].keys.insert("space");
    r.frames[0].axes["Horizontal"] = 1;
    engine::Input input;
    r.Apply(0, input);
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
        std::ofstream(path) << c.text;
        InputRecording r;
        std::string error;
        EXPECT_FALSE(InputRecording::Load(path, r, &error));
        EXPECT_EQ(error, path + ": " + c.error);
    }
    std::filesystem::remove(path);
}
