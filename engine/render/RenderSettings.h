#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/math/MathTypes.h"

namespace engine {

// How a scene looks beyond its objects: the sky colour behind everything, the ambient light that
// keeps the shaded sides readable, and linear fog from "fogStart" to "fogEnd" metres from the camera.
// The first enabled one in the scene counts.
//
// Authored fields: "backgroundColor" (default a pale blue), "ambientColor" (0.35 grey), "fog" (false),
// "fogColor" (the background's default), "fogStart" (20), "fogEnd" (60).
class RenderSettings : public Behaviour {
    PB_COMPONENT(RenderSettings)
public:
    void Describe(Fields& f) override;

    Color backgroundColor{0.55f, 0.70f, 0.85f, 1.0f};
    Color ambientColor{0.35f, 0.35f, 0.35f, 1.0f};
    bool fog = false;
    Color fogColor{0.55f, 0.70f, 0.85f, 1.0f};
    float fogStart = 20.0f;
    float fogEnd = 60.0f;
};

}  // namespace engine
