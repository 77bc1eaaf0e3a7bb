/*
 * Steps a world with a character and a camera rig and checks where the rig goes: to an offset from
 * the character, limited in x and z by a clamp box around the origin. FollowScene connects the
 * two, then a test sets the box, moves the character and reads the rig's position after some
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "game/player/CameraFollow.h"

using engine::Vector3;
using Script::CameraFollow;

namespace {

struct FollowScene {
    engine::World world;
    engine::GameObject* character = world.CreateGameObject("Player");
    CameraFollow* follow = world.CreateGameObject("CameraRig")->AddComponent<CameraFollow>();
    FollowScene() { follow->target = &character->transform(); }
    Vector3 camera() const { return follow->transform().position(); }
};

}  // namespace

TEST(CameraFollow, SettlesAtTheOffsetBesideTheCharacter) {
    FollowScene s;
    s.follow->clampVector = {100, 0, 100};
    s.character->transform().SetPosition({1, 0, 5});
    // The character at (1, 0, 5) plus the default offset of (10, 3, 0) gives (11, 3, 5). The rig
    // gets 120 frames to come within a thousandth of it.
    s.world.StepFrames(120);
    EXPECT_NEAR(s.camera().x, 11, 1e-3);
    EXPECT_NEAR(s.camera().y, 3, 1e-3);
    EXPECT_NEAR(s.camera().z, 5, 1e-3);
}

TEST(CameraFollow, NeverLeavesTheClampBoxWhateverTheCharacterDoes) {
    FollowScene s;
    s.follow->clampVector = {20, 0, 50};
    // The character runs far past every side of the box, and jumps back and forth.
    const Vector3 stops[] = {{0, 0, 200}, {-300, 0, -400}, {45, 2, 0}, {0, 0, -55}, {-5, 0, 49}, {500, 0, 500}};
    float maxX = 0, maxZ = 0;
    for (const Vector3& p : stops) {
        s.character->transform().SetPosition(p);
        for (int i = 0; i < 90; ++i) {
            // Looking after every frame, not just at the end of a stop, also catches a brief
            // overshoot between two stops.
            s.world.StepFrames(1);
            maxX = std::max(maxX, std::fabs(s.camera().x));
            maxZ = std::max(maxZ, std::fabs(s.camera().z));
        }
    }
    EXPECT_LE(maxX, 20.0f);
    EXPECT_LE(maxZ, 50.0f);
    EXPECT_GT(maxZ, 49.0f);  // it did reach the walls of the box
}

TEST(CameraFollow, AZeroClampBoxPinsTheCameraOverTheOrigin) {
    FollowScene s;
    s.character->transform().SetPosition({7, 1, -30});
    s.world.StepFrames(60);
    // The clamp vector keeps its default here, which acts as a zero box. Height is the character's
    // 1 plus the offset's 3.
    EXPECT_NEAR(s.camera().x, 0, 1e-4);
    EXPECT_NEAR(s.camera().z, 0, 1e-4);
    EXPECT_NEAR(s.camera().y, 4, 1e-3);  // height is never limited
}

TEST(CameraFollow, SwitchedOffItLeavesTheCameraWhereItIs) {
    FollowScene s;
    s.follow->clampVector = {100, 0, 100};
    s.follow->transform().SetPosition({-3, 8, 2});
    s.follow->AllowToUpdate(false);
    s.character->transform().SetPosition({10, 0, 10});
    s.world.StepFrames(30);
    EXPECT_EQ(s.camera(), Vector3(-3, 8, 2));
    s.follow->AllowToUpdate(true);
    s.world.StepFrames(1);
    EXPECT_NE(s.camera(), Vector3(-3, 8, 2));
}

TEST(CameraFollow, APausedGameKeepsTheCameraFinite) {
    FollowScene s;
    s.follow->clampVector = {100, 0, 100};
    s.world.StepFrames(5);
    // A zero time scale makes the scaled frame time zero, and any division by it would put NaN or
    // infinity into the position.
    s.world.time().timeScale = 0;
    s.character->transform().SetPosition({0, 0, 40});
    s.world.StepFrames(10);
    Vector3 c = s.camera();
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
}

TEST(CameraFollow, ACharacterThatIsGoneLeavesTheRigAlone) {
    FollowScene s;
    s.follow->clampVector = {100, 0, 100};
    s.world.StepFrames(60);
    Vector3 before = s.camera();
    // The rig's target still refers to the destroyed character, so the follow has to notice the
    // loss instead of reading its transform.
    s.world.DestroyImmediate(s.character);
    s.world.StepFrames(10);
    EXPECT_EQ(s.camera(), before);
}
