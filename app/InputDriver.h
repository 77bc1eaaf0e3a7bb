#pragma once

#include <set>
#include <string>

#include "app/InputRecording.h"

namespace engine {
class World;
class Button;
}  // namespace engine

namespace app {

// Hands one frame of input at a time to the world, as a person at the screen would give it: the
// axes "Stick X" and "Stick Y" to the on-screen joystick the scene shows (to the "Horizontal" and
// "Vertical" axes when it shows none), other axes and keys to the input state, and for the
// on-screen buttons a press when a finger comes down on one and a release followed by a click
// when it lifts. A button named in the input that the scene does not show is told once on stderr
// and otherwise ignored.
class InputDriver {
public:
    static constexpr const char* kStickX = "Stick X";
    static constexpr const char* kStickY = "Stick Y";
    // The on-screen buttons of a fight, by the names of their objects in the scenes.
    static constexpr const char* kFire = "Fire";
    static constexpr const char* kGrenade = "Grenade";
    static constexpr const char* kRoll = "Roll";
    static constexpr const char* kWeaponLeft = "WeaponLeft";
    static constexpr const char* kWeaponRight = "WeaponRight";

    explicit InputDriver(engine::World& world) : world_(world) {}
    void Apply(const InputFrame& frame);
    const InputFrame& last() const { return last_; }

private:
    engine::Button* Find(const std::string& name) const;

    engine::World& world_;
    InputFrame last_;
    std::set<std::string> missing_;
};

}  // namespace app
