#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`. Under a non-uniform scale the radius follows the largest axis.
class SphereCollider final : public Collider {
    PB_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    // Takes effect at the next physics step, which raises the enter or exit the new size implies.
    void SetRadius(float radius) { radius_ = radius; }

    void Describe(Fields& f) override;
    void OnValidate() override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    Vector3 WorldExtents(const Quaternion& rotation, const Vector3& scale) const override;
    std::array<float, 4> ShapeParams() const override { return {radius_, 0, 0, 0}; }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
