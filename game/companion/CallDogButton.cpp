/*
 * Keeps the call button in step with the dog's visits. The dog's appearance event enables it; a
 * press disables it at once and passes the call on after a delay.
 */
#include "game/companion/CallDogButton.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(CallDogButton)

void CallDogButton::Describe(engine::Fields& f) {
    f.Field("callDogButtonSource", callDogButtonSource);
    f.Field("firulais", firulais);
    f.Field("callButton", callButton);
    f.Method("CallDog", &CallDogButton::CallDog);
}

void CallDogButton::Awake() {
    if (auto* button = callButton.Get()) button->SetInteractable(false);
    // Has to be fetched before the first PlayState, which does nothing without an animator.
    buttonAnimation = GetComponent<engine::Animator>();
    PlayState("None");
    if (auto* dog = firulais.Get()) dog->OnFirulaisAppears.Add(this, &CallDogButton::Firulais_OnFirulaisAppears);
}

void CallDogButton::OnDestroy() {
    if (auto* dog = firulais.Get()) dog->OnFirulaisAppears.Remove(this, &CallDogButton::Firulais_OnFirulaisAppears);
}

void CallDogButton::PlayState(const char* state) {
    if (auto* a = buttonAnimation.Get()) a->Play(state);
}

void CallDogButton::Firulais_OnFirulaisAppears() {
    if (auto* button = callButton.Get()) button->SetInteractable(true);
    PlayState("Dog_Ready");
}

void CallDogButton::CallDog() { CallDogAsync().Forget(); }

engine::Task CallDogButton::CallDogAsync() {
    if (auto* click = callDogButtonSource.Get()) click->Play();
    // Switched off before the wait, so another click cannot start a second call during the half
    // second.
    if (auto* button = callButton.Get()) button->SetInteractable(false);
    PlayState("None");
    co_await engine::Delay(kCallDelay);
    // The reference is read again after the wait, because the dog may have been removed in the
    // meantime.
    if (auto* dog = firulais.Get()) dog->CallDog();
}

}  // namespace DefaultNamespace
