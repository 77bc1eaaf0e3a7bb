#include "game/player/JoystickSelection.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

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
    for (auto* j : {normalJoystick.Get(), touchMovableJoystick.Get(), touchFixedJoystick.Get()})
        if (j && j != chosen.Get()) j->gameObject().SetActive(false);
    if (auto* j = chosen.Get()) j->gameObject().SetActive(true);
    currentJoystick = chosen;
}
