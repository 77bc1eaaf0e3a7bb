// The top-down picture of a scene for level authors.

#include "app/MapPicture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/PlaySession.h"
#include "engine/core/World.h"
#include "engine/render/Picture.h"
#include "tests/game/GameContent.h"

namespace {

// Gives each test a directory of its own, named after the running test, which exists before the
// body starts and is gone after it.
class MapPictureTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    std::string dir = ::testing::TempDir() + "pocketbrawl-map-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// Where a point of the ground lands in a picture of `width` x `height`.
std::array<int, 2> Pixel(const engine::SceneView& view, engine::Vector3 p, int width, int height) {
    // Dividing by w turns clip space into -1 to 1. Picture rows count downwards, so y is flipped.
    // In a 512 wide picture, x of -1 lands at column 0 and x of 0 at column 256.
    const engine::Vector4 clip = view.viewProjection() * engine::Vector4(p, 1.0f);
    return {static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * width),
            static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * height)};
}

TEST_F(MapPictureTest, TheArenaFromAboveMarksTheStartTheSpawnersAndThePickups) {
    app::MapOptions o;
    o.scene = "Arena";
    o.out = dir + "/arena.png";
    o.size = 512;
    std::string error;
    ASSERT_TRUE(app::MapPicture::Write(o, error)) << error;
    engine::Picture p;
    ASSERT_TRUE(engine::Picture::LoadPng(o.out, p, &error)) << error;
    EXPECT_EQ(p.width, 512);

    // The same scene is loaded again here so that Collect yields the view the marks are projected
    // with; the aspect check ties that view to the written picture, with slack for whole pixel
    // sizes.
    engine::World world;
    ASSERT_TRUE(app::LoadNamedScene(world, "Arena", error)) << error;
    engine::SceneView view;
    float aspect = 0;
    app::MapPicture::Collect(world, view, aspect);
    EXPECT_NEAR(aspect, static_cast<float>(p.width) / p.height, 0.01f);

    struct Mark {
        engine::Vector3 at;
        std::array<bool, 3> bright;  // which of r, g, b is strong
        const char* what;
    };
    for (const Mark& m : {Mark{{0, 0, -10}, {false, false, true}, "the player's start"},
                          Mark{{-5, 0, 2}, {true, false, false}, "the knife fighters' spawner"},
                          Mark{{-12, 0, -12}, {false, true, false}, "a health pickup"},
                          Mark{{12, 0, 6}, {true, true, false}, "the ammunition"}}) {
        auto [x, y] = Pixel(view, m.at, p.width, p.height);
        const uint8_t* px = p.At(x, y);
        // Each channel must agree both ways: the start mark needs blue above 150 and also red and
        // green at 150 or less.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(px[c] > 150, m.bright[c]) << m.what << " channel " << c;
    }
    auto [ex, ey] = Pixel(view, {16, 0, 0}, p.width, p.height);  // the ground's east edge
    bool edge = false;
    // Seven columns around the projected edge are searched, and one pixel with all three channels
    // above 240 is enough, so a line shifted by rounding still counts.
    for (int x = ex - 3; x <= ex + 3; ++x) edge = edge || (p.At(x, ey)[0] > 240 && p.At(x, ey)[1] > 240 && p.At(x, ey)[2] > 240);
    EXPECT_TRUE(edge) << "the arena's edge is drawn in white";
}

TEST_F(MapPictureTest, AnUnknownSceneIsReportedAndNoFileWritten) {
    app::MapOptions o;
    o.scene = "NoSuchScene";
    o.out = dir + "/none.png";
    std::string error;
    EXPECT_FALSE(app::MapPicture::Write(o, error));
    EXPECT_NE(error.find("NoSuchScene"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(o.out));
}

}  // namespace
