/*
 * Connects two sliders with the live settings and the save data. The first display and every later
 * slider change go through the same two handlers, which update the label, apply the value and then
 * store it. Brightness is applied through the BrightnessAndSoundLoader singleton, sound directly
 * through the audio listener.
 */
#include "game/flow/BrightnessAndSoundOptions.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Format.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/BrightnessAndSoundLoader.h"
#include "game/flow/SaveGame.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BrightnessAndSoundOptions)

void BrightnessAndSoundOptions::Describe(engine::Fields& f) {
    f.Field("brightnessSlider", brightnessSlider);
    f.Field("brightnessText", brightnessText);
    f.Field("soundSlider", soundSlider);
    f.Field("soundText", soundText);
}

void BrightnessAndSoundOptions::Start() {
    if (auto* s = brightnessSlider.Get()) s->onValueChanged.Add(this, &BrightnessAndSoundOptions::OnBrightnessValueChange);
    if (auto* s = soundSlider.Get()) s->onValueChanged.Add(this, &BrightnessAndSoundOptions::OnSoundValueChange);
    const Save::SaveData* data = Save::SaveGame::Data();
    // The handlers are already attached here, so without save data the sliders still work for this
    // session and only the storing is skipped.
    if (!data) {
        engine::Log::Warning("BrightnessAndSoundOptions on '" + gameObject().name() + "': no save state; the settings are not shown");
        return;
    }
    // Both values are copied out first, because the handlers called below write to the same save
    // data.
    const float brightness = data->brightnessValue;
    const float sound = data->soundValue;
    // Setting the sliders silently keeps the handlers from running here. The direct calls below
    // run each one once, even if its slider is not set.
    if (auto* s = brightnessSlider.Get()) s->SetValueWithoutNotify(brightness);
    if (auto* s = soundSlider.Get()) s->SetValueWithoutNotify(sound);
    OnBrightnessValueChange(brightness);
    OnSoundValueChange(sound);
}

void BrightnessAndSoundOptions::OnBrightnessValueChange(float value) {
    // The slider value is a fraction, so 0.75 is shown as 75.
    if (auto* text = brightnessText.Get()) text->SetText(engine::Format::F0(value * 100.0));
    // If no loader is alive the overlay is left alone, but the value is still saved for the next
    // start.
    if (auto* loader = BrightnessAndSoundLoader::Instance.Get()) loader->ApplyBrightness(value);
    if (Save::SaveData* data = Save::SaveGame::Data()) {
        data->brightnessValue = value;
        data->SaveBrightness();
    }
}

void BrightnessAndSoundOptions::OnSoundValueChange(float value) {
    if (auto* text = soundText.Get()) text->SetText(engine::Format::F0(value * 100.0));
    engine::AudioListener::SetVolume(value);
    if (Save::SaveData* data = Save::SaveGame::Data()) {
        data->soundValue = value;
        data->SaveSoundValue();
    }
}

}  // namespace DefaultNamespace
