#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/ui/VirtualJoystick.h"

// Shows one of the three on-screen joysticks and hides the others; the controllers read the one
// shown. The first flag wins when both are set.
class JoystickSelection : public engine::Behaviour {
    PB_COMPONENT(JoystickSelection)
public:
    engine::Ref<engine::VirtualJoystick> normalJoystick;
    engine::Ref<engine::VirtualJoystick> touchMovableJoystick;
    engine::Ref<engine::VirtualJoystick> touchFixedJoystick;  // the fallback
    bool useNormalJoystick = false;
    bool useTouchMovableJoystick = false;

    engine::VirtualJoystick* GetCurrentJoystick() const { return currentJoystick.Get(); }

    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    void SelectJoystick();

private:
    engine::Ref<engine::VirtualJoystick> currentJoystick;
};
