#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/data/EnumNames.h"
#include "engine/math/MathTypes.h"

namespace engine {

// An on-screen stick. Touch input code (or a test, or the bot) sets where the handle is with
// SetInput; the game reads horizontal and vertical, each in -1..1. The variant (normal, touch-movable,
// touch-fixed) tells the window's touch code how the stick's base follows the finger; the values read
// the same for all three. Showing one means activating its object; a stick that is disabled or hidden
// lets go (reads 0, 0).
//
// Authored field: "variant" (Normal, Movable, Fixed).
class VirtualJoystick : public Behaviour {
    PB_COMPONENT(VirtualJoystick)
public:
    enum class Variant { Normal, Movable, Fixed };

    void Describe(Fields& f) override;
    void OnDisable() override;

    // A vector longer than 1 is cut down to length 1 along its direction; NaN parts read 0.
    void SetInput(float x, float y);
    void Release() { input_ = Vector2(0.0f); }
    float horizontal() const { return input_.x; }
    float vertical() const { return input_.y; }
    Vector2 direction() const { return input_; }

    Variant variant() const { return variant_; }
    void SetVariant(Variant variant) { variant_ = variant; }

private:
    Vector2 input_{0.0f, 0.0f};
    Variant variant_ = Variant::Normal;
};

PB_ENUM_NAMES(VirtualJoystick::Variant, "Normal", "Movable", "Fixed")

}  // namespace engine
