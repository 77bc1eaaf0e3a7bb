#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/data/EnumNames.h"
#include "engine/math/MathTypes.h"

namespace engine {

// A light source; `enabled` (or its object's activation) switches it.
// Authored fields: "lightType" (Directional, Point, Spot; "type" is taken by the component), "color", "intensity" (default 1), "range"
// (metres, point and spot lights, default 10), "spotAngle" (degrees, default 30).
class Light : public Behaviour {
    PB_COMPONENT(Light)
public:
    enum class LightType { Directional, Point, Spot };

    void Describe(Fields& f) override;

    LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity > 0.0f ? intensity : 0.0f; }
    float range() const { return range_; }
    void SetRange(float range) { range_ = range > 0.0f ? range : 0.0f; }
    float spotAngle() const { return spotAngle_; }
    void SetSpotAngle(float degrees) { spotAngle_ = degrees > 0.0f ? degrees : 0.0f; }

private:
    LightType type_ = LightType::Point;
    Color color_;
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
};

PB_ENUM_NAMES(Light::LightType, "Directional", "Point", "Spot")

}  // namespace engine
