#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/math/MathTypes.h"

namespace engine {

// A highlight drawn round the object's renderers (the selected enemy); `enabled` shows it.
// Authored fields: "outlineColor" (default white), "width" (default 2, in pixels).
class Outline : public Behaviour {
    PB_COMPONENT(Outline)
public:
    void Describe(Fields& f) override;

    Color outlineColor() const { return outlineColor_; }
    void SetOutlineColor(const Color& color) { outlineColor_ = color; }
    float width() const { return width_; }
    void SetWidth(float width) { width_ = width > 0.0f ? width : 0.0f; }

private:
    Color outlineColor_;
    float width_ = 2.0f;
};

}  // namespace engine
