#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {
class Input;
}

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

    // The walking input on the ground plane: the keyboard's axes plus the shown stick of
    // `selection` (none: the keyboard alone), each part limited from above only, so keyboard and
    // stick pushed back together reach -2.
    static engine::Vector3 MoveInput(const engine::Input& input, const JoystickSelection* selection);

    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    void SelectJoystick();

private:
    engine::Ref<engine::VirtualJoystick> currentJoystick;
};
