#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace DefaultNamespace {

// The options screen: a brightness and a volume slider with their values shown 0..100. Opening it
// puts the sliders at the saved values and applies and saves them again; every change applies and
// saves at once.
class BrightnessAndSoundOptions : public engine::Behaviour {
    PB_COMPONENT(BrightnessAndSoundOptions)
public:
    engine::Ref<engine::Slider> brightnessSlider;
    engine::Ref<engine::Text> brightnessText;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::Text> soundText;

    void Describe(engine::Fields& f) override;
    void Start() override;

private:
    void OnBrightnessValueChange(float value);
    void OnSoundValueChange(float value);
};

}  // namespace DefaultNamespace
