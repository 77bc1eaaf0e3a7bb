/*
 * Pushes the saved sound and brightness into the running game on start, and lets the options
 * screen change the overlay afterwards through ApplyBrightness. Without save data both stay as
 * they are.
 */
#include "game/flow/BrightnessAndSoundLoader.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "game/flow/SaveGame.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BrightnessAndSoundLoader)

void BrightnessAndSoundLoader::Describe(engine::Fields& f) {
    SingletonMaster<BrightnessAndSoundLoader>::Describe(f);
    f.Field("brightnessObject", brightnessObject);
}

float BrightnessAndSoundLoader::OverlayOpacity(float brightness) {
    // Brightness 0.5 gives 0.6 - 0.3 = 0.3, and 1.7 is clamped to 1 and gives 0.
    return kDarkest - engine::Mathf::Clamp01(brightness) * kDarkest;
}

void BrightnessAndSoundLoader::ApplyBrightness(float brightness) {
    if (auto* image = brightnessObject.Get()) {
        // Only the alpha is replaced, so the overlay keeps its authored colour.
        engine::Color c = image->color();
        c.a = OverlayOpacity(brightness);
        image->SetColor(c);
    }
}

void BrightnessAndSoundLoader::Start() {
    const Save::SaveData* data = Save::SaveGame::Data();
    if (!data) return;
    engine::AudioListener::SetVolume(data->soundValue);
    ApplyBrightness(data->brightnessValue);
}

}  // namespace DefaultNamespace
