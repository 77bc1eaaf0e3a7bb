#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "game/core/SingletonMaster.h"

namespace engine {
class Image;
}

namespace DefaultNamespace {

// Applies the saved settings when the game starts and lives on across scene loads: the sound setting
// is the overall volume, and the brightness setting darkens the picture through a full-screen
// overlay (opacity 0.6 at brightness 0, clear at brightness 1).
class BrightnessAndSoundLoader : public Save::SingletonMaster<BrightnessAndSoundLoader> {
    PB_COMPONENT(BrightnessAndSoundLoader)
public:
    static constexpr float kDarkest = 0.6f;

    engine::Ref<engine::Image> brightnessObject;

    void Describe(engine::Fields& f) override;
    void Start() override;

    // The overlay's opacity for a brightness value; values outside 0..1 count as their nearer end.
    static float OverlayOpacity(float brightness);
    void ApplyBrightness(float brightness);
};

}  // namespace DefaultNamespace
