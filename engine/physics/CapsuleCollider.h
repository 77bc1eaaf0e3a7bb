#pragma once

#include "engine/data/EnumNames.h"
#include "engine/physics/Collider.h"

namespace engine {

// The object axis a capsule's length lies along.
enum class CapsuleDirection { X, Y, Z };
PB_ENUM_NAMES(CapsuleDirection, "X", "Y", "Z")

// A capsule around `center`: `height` is the whole length including both caps (a height below
// twice the radius gives a sphere). The radius scales with the larger of the two cross axes.
class CapsuleCollider final : public Collider {
    PB_COMPONENT(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float height() const { return height_; }
    void SetHeight(float height) { height_ = height; }
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction) { direction_ = direction; }

    void Describe(Fields& f) override;
    void OnValidate() override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    Vector3 WorldExtents(const Quaternion& rotation, const Vector3& scale) const override;
    std::array<float, 4> ShapeParams() const override {
        return {radius_, height_, static_cast<float>(static_cast<int>(direction_)), 0};
    }

private:
    // Scaled radius and half length of the straight part between the caps.
    void Scaled(const Vector3& scale, float& radius, float& halfSegment) const;
    int Axis() const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace engine
