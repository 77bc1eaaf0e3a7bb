#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/companion/Firulais.h"

namespace DefaultNamespace {

// The on-screen call button: it lights up when the dog shows up, and a press reaches the dog half
// a second later. Dark from the press until the next visit, so each visit takes one call.
class CallDogButton : public engine::Behaviour {
    PB_COMPONENT(CallDogButton)
public:
    engine::Ref<engine::AudioSource> callDogButtonSource;
    engine::Ref<Firulais> firulais;
    engine::Ref<engine::Button> callButton;

    static constexpr float kCallDelay = 0.5f;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    // The button's click handler.
    void CallDog();
    void Firulais_OnFirulaisAppears();

private:
    engine::Task CallDogAsync();
    void PlayState(const char* state);

    engine::Ref<engine::Animator> buttonAnimation;
};

}  // namespace DefaultNamespace
