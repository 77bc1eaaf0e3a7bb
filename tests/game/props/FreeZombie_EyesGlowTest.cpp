/*
 * Tests a component that switches the emission of the first body material on or off according to
 * its eyesGlow setting. The work happens in OnValidate, which the tests call by hand after
 * changing the fields, and running frames must not trigger it. Results are read from the material
 * itself, which the test and the component share through a shared_ptr.
 */
#include "game/props/FreeZombie_EyesGlow.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "PropScene.h"

using props::PropScene;

namespace {

TEST(FreeZombie_EyesGlow, TheEyesGlowOnTheBodyMaterialWhenSetToYesAndGoDarkWhenSetToNo) {
    PropScene s;
    auto body = std::make_shared<engine::Material>();
    auto* eyes = s.world.CreateGameObject("Zombie")->AddComponent<FreeZombie_EyesGlow>();
    eyes->BodyMaterials = {body};
    eyes->eyesGlow = FreeZombie_EyesGlow::EyesGlow::Yes;
    eyes->OnValidate();
    EXPECT_TRUE(body->IsKeywordEnabled("_EMISSION"));
    // The exposure weight moves opposite to the keyword: 0 while the eyes glow and 1 when they are
    // dark. Both must change together.
    EXPECT_FLOAT_EQ(body->GetFloat("_EmissiveExposureWeight"), 0);
    eyes->eyesGlow = FreeZombie_EyesGlow::EyesGlow::No;
    eyes->OnValidate();
    EXPECT_FALSE(body->IsKeywordEnabled("_EMISSION"));
    EXPECT_FLOAT_EQ(body->GetFloat("_EmissiveExposureWeight"), 1);
}

TEST(FreeZombie_EyesGlow, OnlyTheFirstMaterialIsTouchedAndAnEmptySlotIsReported) {
    PropScene s;
    auto body = std::make_shared<engine::Material>();
    auto clothes = std::make_shared<engine::Material>();
    auto* eyes = s.world.CreateGameObject("Zombie")->AddComponent<FreeZombie_EyesGlow>();
    eyes->BodyMaterials = {body, clothes};
    eyes->eyesGlow = FreeZombie_EyesGlow::EyesGlow::Yes;
    eyes->OnValidate();
    // The second material stays as it was, even though it sits in the same list.
    EXPECT_FALSE(clothes->IsKeywordEnabled("_EMISSION"));

    // Capturing begins after the valid case above, so the message found can only come from the
    // component with the empty slot.
    engine::LogCapture log;
    auto* bare = s.world.CreateGameObject("Zombie2")->AddComponent<FreeZombie_EyesGlow>();
    ASSERT_EQ(bare->BodyMaterials.size(), 1u) << "one empty slot by default";
    bare->OnValidate();
    EXPECT_TRUE(log.Contains("BodyMaterials"));
}

TEST(FreeZombie_EyesGlow, NothingChangesDuringPlay) {
    PropScene s;
    auto body = std::make_shared<engine::Material>();
    auto* eyes = s.world.CreateGameObject("Zombie")->AddComponent<FreeZombie_EyesGlow>();
    eyes->BodyMaterials = {body};
    eyes->eyesGlow = FreeZombie_EyesGlow::EyesGlow::Yes;
    // The setting is Yes throughout, so a material left dark after a second of frames shows that
    // the frame loop doesn't apply it.
    s.Run(1.0);
    EXPECT_FALSE(body->IsKeywordEnabled("_EMISSION")) << "only the authoring step sets the eyes";
}

}  // namespace
