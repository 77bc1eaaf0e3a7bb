/*
 * Turns the difference between two frames of input into what the world sees. Apply first settles
 * where the stick's axes go, then passes on axes and keys, then releases and presses buttons by
 * comparing with the frame it kept from the last call.
 */
#include "app/InputDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/player/JoystickSelection.h"

namespace app {

engine::Button* InputDriver::Find(const std::string& name) const {
    for (engine::Button* b : world_.FindObjectsOfType<engine::Button>())
        if (b->gameObject().name() == name) return b;
    return nullptr;
}

void InputDriver::Apply(const InputFrame& given) {
    // The stick: the thumb on the joystick the screen shows, else the keyboard's axes.
    InputFrame frame = given;
    // Takes the axis out of the copy, so the input state gets no axis under the stick's own name.
    auto take = [&frame](const char* axis) {
        auto node = frame.axes.extract(axis);
        return node ? node.mapped() : 0.0f;
    };
    const float sx = take(kStickX), sy = take(kStickY);
    engine::VirtualJoystick* stick = nullptr;
    if (auto* selection = world_.FindFirstObjectOfType<JoystickSelection>())
        stick = selection->GetCurrentJoystick();
    if (stick && stick->isActiveAndEnabled()) {
        stick->SetInput(sx, sy);
    } else if (sx != 0 || sy != 0) {
        frame.axes["Horizontal"] += sx;
        frame.axes["Vertical"] += sy;
    }
    InputRecording::Apply(last_, frame, world_.input());
    for (const std::string& name : last_.buttons) {
        if (frame.buttons.count(name)) continue;
        if (engine::Button* b = Find(name)) {
            // Only a press the button took ends in a click, as a finger lifted from it does.
            const bool taken = b->isPressed();
            b->PointerUp();
            if (taken) b->Click();
        }
    }
    // Presses come after the releases, so a finger moving between buttons clicks the old one
    // first.
    for (const std::string& name : frame.buttons) {
        if (last_.buttons.count(name)) continue;
        if (engine::Button* b = Find(name)) b->PointerDown();
        else if (missing_.insert(name).second) engine::Log::Warning("input: the scene shows no button \"" + name + "\"");
    }
    // Keeps the rewritten frame: a stick sent to "Horizontal" must be found there next time to be
    // set back to 0.
    last_ = frame;
}

}  // namespace app
