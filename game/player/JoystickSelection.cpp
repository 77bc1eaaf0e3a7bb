/*
 * Chooses the active on-screen stick and merges it with the input axes. SelectJoystick, called
 * from Start and Update, sets currentJoystick; MoveInput reads it through the selection it is
 * given.
 */
#include "game/player/JoystickSelection.h"

#include <algorithm>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/core/Input.h"

PB_REGISTER_COMPONENT(JoystickSelection)

void JoystickSelection::Describe(engine::Fields& f) {
    f.Field("normalJoystick", normalJoystick);
    f.Field("touchMovableJoystick", touchMovableJoystick);
    f.Field("touchFixedJoystick", touchFixedJoystick);
    f.Field("useNormalJoystick", useNormalJoystick);
    f.Field("useTouchMovableJoystick", useTouchMovableJoystick);
}

void JoystickSelection::Start() { SelectJoystick(); }

// Every frame too, so the settings screen can switch the choice during play.
void JoystickSelection::Update() { SelectJoystick(); }

void JoystickSelection::SelectJoystick() {
    engine::Ref<engine::VirtualJoystick> chosen = useNormalJoystick         ? normalJoystick
                                                  : useTouchMovableJoystick ? touchMovableJoystick
                                                                            : touchFixedJoystick;
    // Compares the joysticks themselves, not the fields, so one assigned to two fields is not
    // hidden when chosen.
    for (auto* j : {normalJoystick.Get(), touchMovableJoystick.Get(), touchFixedJoystick.Get()})
        if (j && j != chosen.Get()) j->gameObject().SetActive(false);
    // If the chosen field is empty, the others are still hidden and no stick is current, leaving
    // MoveInput with the axes alone.
    if (auto* j = chosen.Get()) j->gameObject().SetActive(true);
    currentJoystick = chosen;
}

engine::Vector3 JoystickSelection::MoveInput(const engine::Input& input, const JoystickSelection* selection) {
    float jh = 0, jv = 0;
    if (selection)
        if (engine::VirtualJoystick* j = selection->GetCurrentJoystick()) {
            jh = j->horizontal();
            jv = j->vertical();
        }
    // An axis at 1 plus a stick at 0.5 gives 1, not 1.5. Vertical input goes to z, and y stays 0.
    return {std::min(input.GetAxis("Horizontal") + jh, 1.0f), 0, std::min(input.GetAxis("Vertical") + jv, 1.0f)};
}
