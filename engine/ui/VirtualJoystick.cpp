/*
 * Holds a stick position no longer than 1, which SetInput writes and Release resets; disabling the
 * component releases it, so a held direction does not linger.
 */
#include "engine/ui/VirtualJoystick.h"

#include <cmath>

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(VirtualJoystick)

void VirtualJoystick::Describe(Fields& f) { f.Field("variant", variant_); }

void VirtualJoystick::OnDisable() { Release(); }

void VirtualJoystick::SetInput(float x, float y) {
    // An infinite part points the stick fully that way.
    auto finite = [](float v) { return std::isnan(v) ? 0.0f : std::isinf(v) ? (v > 0 ? 1.0f : -1.0f) * 1e30f : v; };
    // Doubles are needed for the squares: 1e30 squared is 1e60, beyond a float. An input of (3, 4)
    // has length 5 and becomes (0.6, 0.8).
    double dx = finite(x), dy = finite(y);
    double length = std::sqrt(dx * dx + dy * dy);
    if (length > 1.0) {
        dx /= length;
        dy /= length;
    }
    input_ = Vector2(static_cast<float>(dx), static_cast<float>(dy));
}

}  // namespace engine
