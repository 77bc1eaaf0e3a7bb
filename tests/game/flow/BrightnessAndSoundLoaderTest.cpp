/*
 * Checks how the saved brightness and sound reach the screen overlay and the audio listener. The
 * opacity formula is tested on its own first, then the component is run for a frame over a store
 * that already holds both values.
 */
#include "game/flow/BrightnessAndSoundLoader.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Image.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

TEST(BrightnessAndSoundLoader, OverlayOpacityFollowsBrightness) {
    struct Case {
        float brightness, opacity;
    };
    // The opacity is 0.6 * (1 - brightness), with brightness held to 0..1: 0.75 gives 0.6 * 0.25 =
    // 0.15, while -1 counts as 0 and 2 as 1.
    const Case cases[] = {{1, 0}, {0, 0.6f}, {0.5f, 0.3f}, {0.75f, 0.15f}, {-1, 0.6f}, {2, 0}};
    for (const auto& c : cases) EXPECT_NEAR(BrightnessAndSoundLoader::OverlayOpacity(c.brightness), c.opacity, 1e-6) << c.brightness;
}

TEST(BrightnessAndSoundLoader, AppliesTheSavedSettingsAtStart) {
    FlowTestWorld f;
    engine::PlayerPrefs::Current().SetFloat("BrightnessValue", 0.5f);
    engine::PlayerPrefs::Current().SetFloat("SoundValue", 0.25f);
    f.MakeSaveGame();
    f.world.BeginCreationBatch();
    engine::GameObject* o = f.world.CreateGameObject("Brillo");
    auto* loader = o->AddComponent<BrightnessAndSoundLoader>();
    auto* overlay = f.world.CreateGameObject("Oscuro", o)->AddComponent<engine::Image>();
    overlay->SetColor({0, 0, 0, 1});
    overlay->SetRaycastTarget(false);
    loader->brightnessObject = overlay;
    f.world.EndCreationBatch();
    f.Frames(1);
    EXPECT_NEAR(overlay->color().a, 0.3f, 1e-6);
    EXPECT_EQ(overlay->color().r, 0.0f) << "only the opacity changes";
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
    // The volume belongs to the listener class, not to this world, so it is put back for later
    // tests.
    engine::AudioListener::SetVolume(1);
}

}  // namespace
