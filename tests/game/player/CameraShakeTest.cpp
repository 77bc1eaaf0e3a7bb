/*
 * Checks the camera shake: a request sets a trauma between 0 and 1, each pass moves the camera
 * child and wears the trauma down, and at zero the camera goes back to rest. ShakeScene builds the
 * rig and camera, and the tests read the trauma and the local offset between frames. The current
 * shake is held in a static, so it has to be cleared between worlds.
 */
#include "game/player/CameraShake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Rotation.h"

using DefaultNamespace::CameraShake;
using DefaultNamespace::CameraShakeData;
using engine::Vector3;

namespace {

// The rig as levels author it: the follow on the root, the shake on the camera child.
struct ShakeScene {
    engine::World world;
    engine::GameObject* rig = nullptr;
    CameraShake* shake = nullptr;
    ShakeScene() {
        world.BeginCreationBatch();
        rig = world.CreateGameObject("CameraRig");
        shake = world.CreateGameObject("MainCamera", rig)->AddComponent<CameraShake>();
        // Switched off before the batch closes. With the flag off the camera stays in the scene of
        // its rig, which the last test checks.
        shake->dontDestroyOnLoad = false;
        world.EndCreationBatch();
        world.StepFrames(1);
    }
    // The static would otherwise keep pointing into this world after it is gone, and the next test
    // would find a dangling camera.
    ~ShakeScene() { CameraShake::Instance = nullptr; }
    Vector3 offset() const { return shake->transform().localPosition(); }
};

// An angle of 350 becomes 10, so a small negative tilt can be compared with the same bound as a
// positive one.
float Degrees(float a) { return a > 180 ? 360 - a : a; }  // 0..360 folded to a size

}  // namespace

TEST(CameraShake, ARequestSetsTheTraumaClampedAndReplacesTheCurrentOne) {
    struct Case {
        float asked, expected;
    } cases[] = {{1.5f, 1}, {-0.2f, 0}, {0.6f, 0.6f}};
    for (const Case& c : cases) {
        ShakeScene s;
        // Starting from 0.9 tells replacing from adding: 0.9 + 0.6 would clamp to 1, while a
        // replaced trauma is 0.6.
        s.shake->trauma = 0.9f;
        s.shake->camShakeActive = false;
        // The request runs its first shaking pass at once, so look at the trauma just before it decays.
        float dt = 1.0f / 60;
        s.shake->ShakeCamera(CameraShakeData{c.asked});
        // One pass takes dt * 1.3 * (trauma + 0.3) off, so 0.6 drops by 0.0195 to 0.5805. A
        // request clamped to 0 would go negative, hence the max.
        float decayed = std::max(0.0f, c.expected - dt * 1.3f * (c.expected + 0.3f));
        EXPECT_NEAR(s.shake->trauma, decayed, 1e-5) << c.asked;
    }
}

TEST(CameraShake, TheTraumaPropertyClampsWhatItIsGiven) {
    ShakeScene s;
    // NaN fails both comparisons below, so the setter has to turn it into a number within the
    // range.
    for (float v : {1.5f, -0.2f, 0.3f, NAN}) {
        s.shake->SetTrauma(v);
        EXPECT_GE(s.shake->Trauma(), 0.0f) << v;
        EXPECT_LE(s.shake->Trauma(), 1.0f) << v;
    }
}

TEST(CameraShake, AStrongHitDecaysToZeroInFiftyOneFrames) {
    ShakeScene s;
    s.shake->ShakeCamera(CameraShakeData{0.6f});
    int frames = 1;  // the request's own pass
    while (s.shake->trauma > 0 && frames < 200) {
        s.world.StepFrames(1);
        ++frames;
    }
    // Each pass multiplies trauma + 0.3 by 1 - 1.3/60, about 0.9783. Going from 0.9 down to 0.3
    // takes about 50.2 passes, so the 51st reaches zero.
    EXPECT_EQ(frames, 51);
}

TEST(CameraShake, AGentleHitDecaysInThreeFrames) {
    ShakeScene s;
    s.shake->ShakeCamera(CameraShakeData{0.02f});
    int frames = 1;
    while (s.shake->trauma > 0 && frames < 50) {
        s.world.StepFrames(1);
        ++frames;
    }
    // 0.02 falls to about 0.0131, then to 0.0063, and the third pass would go below zero and is
    // clamped.
    EXPECT_EQ(frames, 3);
}

TEST(CameraShake, OffsetsAndAnglesStayWithinTheirBounds) {
    ShakeScene s;
    s.shake->ShakeCamera(CameraShakeData{0.6f});
    bool moved = false;
    for (int i = 0; i < 120; ++i) {
        Vector3 p = s.offset();
        moved = moved || glm::length(p) > 0.01f;
        EXPECT_LE(std::fabs(p.x), 0.48f + 1e-4);
        EXPECT_LE(std::fabs(p.y), 0.48f + 1e-4);
        // The depth bound is 0.6 of the sideways one: 0.48 * 0.6 = 0.288.
        EXPECT_LE(std::fabs(p.z), 0.6f * 0.8f * 0.6f + 1e-4);
        Vector3 e = engine::Rotation::ToEuler(s.shake->transform().localRotation());
        EXPECT_LE(Degrees(e.x), 8.16f + 0.05f);
        EXPECT_LE(Degrees(e.y), 8.16f + 0.05f);
        s.world.StepFrames(1);
    }
    // Without this a shake that never moved the camera would pass all the bounds above.
    EXPECT_TRUE(moved);
    EXPECT_EQ(s.offset(), Vector3(0, 0, 0));
    EXPECT_FALSE(s.shake->camShakeActive);
}

TEST(CameraShake, ANegativeRequestSkipsShakingAndSettlesBackToRest) {
    ShakeScene s;
    s.shake->transform().SetLocalPosition({0.3f, 0, 0});
    s.shake->ShakeCamera(CameraShakeData{-0.2f});
    EXPECT_EQ(s.shake->trauma, 0);
    EXPECT_NEAR(s.offset().x, 0.3f * (1 - 1.0f / 60), 1e-5);  // settling started at once
    // One pass removes only a sixtieth of the offset, so this takes many frames. The exact
    // comparisons below need the routine to end on the rest pose itself, not merely near it.
    s.world.RunFor(30);
    EXPECT_EQ(s.offset(), Vector3(0, 0, 0));
    EXPECT_EQ(s.shake->transform().localRotation(), engine::Rotation::Identity());
    EXPECT_FALSE(s.shake->camShakeActive);
}

TEST(CameraShake, OfTwoRequestsInOneFrameOnlyTheSecondRuns) {
    ShakeScene s;
    s.shake->ShakeCamera(CameraShakeData{1.0f});
    s.shake->ShakeCamera(CameraShakeData{0.02f});
    // One routine decays the gentle trauma; a surviving first one would keep decaying it further.
    s.world.StepFrames(1);
    float afterOne = s.shake->trauma;
    float expected = 0.02f - (1.0f / 60) * 1.3f * (0.02f + 0.3f);
    // Two passes are expected, the request's own and that of the stepped frame, which take 0.02 to
    // about 0.0063.
    expected = std::max(0.0f, expected - (1.0f / 60) * 1.3f * (expected + 0.3f));
    EXPECT_NEAR(afterOne, expected, 1e-6);
}

TEST(CameraShake, DestroyingTheCameraEndsItsShake) {
    ShakeScene s;
    s.shake->ShakeCamera(CameraShakeData{1.0f});
    s.world.StepFrames(2);
    s.world.Destroy(s.rig);
    s.world.StepFrames(5);  // a shake routine outliving its camera would touch a freed transform
    EXPECT_EQ(CameraShake::Live(), nullptr);
}

TEST(CameraShake, ACameraUnderItsRigDiesWithItsSceneAndTheNextOneTakesOver) {
    ShakeScene s;
    CameraShake* first = s.shake;
    EXPECT_EQ(CameraShake::Live(), first);
    s.world.UnloadScene(s.rig->scene());
    EXPECT_EQ(CameraShake::Live(), nullptr);

    // The rig and shake pointers held by the scene now refer to unloaded objects and must not be
    // used again.
    s.world.BeginCreationBatch();
    auto* rig = s.world.CreateGameObject("CameraRig");
    auto* second = s.world.CreateGameObject("MainCamera", rig)->AddComponent<CameraShake>();
    second->dontDestroyOnLoad = false;
    s.world.EndCreationBatch();
    EXPECT_EQ(CameraShake::Live(), second);
    EXPECT_EQ(second->gameObject().scene(), rig->scene());  // stays in its scene, not the kept one
}
