#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full lengths along the object's axes) around `center`.
class BoxCollider final : public Collider {
    PB_COMPONENT(BoxCollider)
public:
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size) { size_ = size; }

    void Describe(Fields& f) override;
    void OnValidate() override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    Vector3 WorldExtents(const Quaternion& rotation, const Vector3& scale) const override;
    std::array<float, 4> ShapeParams() const override { return {size_.x, size_.y, size_.z, 0}; }

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
