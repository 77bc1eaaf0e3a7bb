#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
}  // namespace engine

namespace DefaultNamespace {

// A button's click sound, heard on its first click only.
class Sound_Botton : public engine::Behaviour {
    PB_COMPONENT(Sound_Botton)
public:
    std::shared_ptr<engine::AudioClip> clip;

    void Describe(engine::Fields& f) override;
    void Start() override;
    void PlaySound();

    engine::AudioSource* source() const;
    engine::Button* btn() const;

private:
    bool soundPlayed = false;
};

}  // namespace DefaultNamespace
