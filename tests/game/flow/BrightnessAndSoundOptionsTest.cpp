/*
 * Checks that the options screen opens on the stored settings, applies slider changes at once and
 * keeps them across a restart. Options builds the screen together with the loader whose overlay it
 * dims, and runs one frame so that the values arrive. Stored values must therefore be written
 * after the FlowTestWorld exists, since it swaps in its own store, and before Options is built.
 * The listener's volume outlives a world, so tests that change it set it back to 1.
 */
#include "game/flow/BrightnessAndSoundOptions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FlowTestWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/BrightnessAndSoundLoader.h"
#include "game/flow/SaveGame.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

// The options screen with its loader's overlay, over whatever store the world uses.
struct Options {
    // The save state comes first, so the stored values are loaded before the loader and the screen
    // ask for them. The references are filled in inside the creation batch, ahead of the first
    // frame.
    explicit Options(FlowTestWorld& f) {
        f.MakeSaveGame();
        f.world.BeginCreationBatch();
        engine::GameObject* kept = f.world.CreateGameObject("Brillo");
        auto* loader = kept->AddComponent<BrightnessAndSoundLoader>();
        overlay = f.world.CreateGameObject("Oscuro", kept)->AddComponent<engine::Image>();
        loader->brightnessObject = overlay;
        engine::GameObject* o = f.world.CreateGameObject("Opciones");
        options = o->AddComponent<BrightnessAndSoundOptions>();
        options->brightnessSlider = brightness = f.world.CreateGameObject("Brillo", o)->AddComponent<engine::Slider>();
        options->brightnessText = brightnessText = f.world.CreateGameObject("BrilloTexto", o)->AddComponent<engine::Text>();
        options->soundSlider = sound = f.world.CreateGameObject("Sonido", o)->AddComponent<engine::Slider>();
        options->soundText = soundText = f.world.CreateGameObject("SonidoTexto", o)->AddComponent<engine::Text>();
        f.world.EndCreationBatch();
        f.Frames(1);
    }
    engine::Image* overlay;
    BrightnessAndSoundOptions* options;
    engine::Slider* brightness;
    engine::Slider* sound;
    engine::Text* brightnessText;
    engine::Text* soundText;
};

TEST(BrightnessAndSoundOptions, OpensOnTheSavedValues) {
    FlowTestWorld f;
    engine::PlayerPrefs::Current().SetFloat("BrightnessValue", 0.5f);
    engine::PlayerPrefs::Current().SetFloat("SoundValue", 0.75f);
    Options o(f);
    EXPECT_FLOAT_EQ(o.brightness->value(), 0.5f);
    EXPECT_FLOAT_EQ(o.sound->value(), 0.75f);
    EXPECT_EQ(o.brightnessText->text(), "50");
    EXPECT_EQ(o.soundText->text(), "75");
    // Half brightness leaves 0.6 * (1 - 0.5) = 0.3 of the overlay.
    EXPECT_NEAR(o.overlay->color().a, 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.75f);
    engine::AudioListener::SetVolume(1);
}

TEST(BrightnessAndSoundOptions, AnOutOfRangeValueKeepsTheOverlayInBounds) {
    FlowTestWorld f;
    engine::PlayerPrefs::Current().SetFloat("BrightnessValue", 1.5f);
    Options o(f);
    EXPECT_EQ(o.brightnessText->text(), "150") << "the raw value, times 100";
    // Only the overlay's opacity is bounded: 1.5 would give 0.6 * (1 - 1.5) = -0.3, and 0 is what
    // must come out.
    EXPECT_EQ(o.overlay->color().a, 0.0f);
}

TEST(BrightnessAndSoundOptions, SettingsSurviveARestartOfTheProgram) {
    // The process id keeps test programs running side by side out of each other's directory. What
    // an earlier run with the same id left is removed, or the check for a fresh installation would
    // read old values.
    const auto dir = std::filesystem::temp_directory_path() / ("pb_options_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // The inner scope stands for one run of the program: its world and store are gone before
        // the next block opens the same directory, so the second block can only learn the values
        // from disk.
        FlowTestWorld f(dir);
        Options o(f);
        EXPECT_EQ(o.brightnessText->text(), "100") << "a fresh installation is at full brightness";
        o.brightness->SetValue(0.2f);
        o.sound->SetValue(0.4f);
        EXPECT_EQ(o.brightnessText->text(), "20");
        // 0.6 * (1 - 0.2) = 0.48, reached without stepping a frame after SetValue.
        EXPECT_NEAR(o.overlay->color().a, 0.48f, 1e-5);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
    }
    {
        FlowTestWorld f(dir);
        Options o(f);
        EXPECT_FLOAT_EQ(o.brightness->value(), 0.2f);
        EXPECT_FLOAT_EQ(o.sound->value(), 0.4f);
        EXPECT_EQ(o.soundText->text(), "40");
        EXPECT_FLOAT_EQ(Save::SaveGame::Data()->soundValue, 0.4f);
    }
    engine::AudioListener::SetVolume(1);
    std::filesystem::remove_all(dir);
}

}  // namespace
