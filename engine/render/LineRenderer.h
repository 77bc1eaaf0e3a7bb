#pragma once

#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Renderer.h"

namespace engine {

// A line through a list of points (an aim line). Points are in world space unless "useWorldSpace"
// is off, then in the object's local space.
//
// Authored fields (besides Renderer's): "positions", "width" (metres, default 0.1), "useWorldSpace".
class LineRenderer : public Renderer {
    PB_COMPONENT(LineRenderer)
public:
    void Describe(Fields& f) override;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin, or drops points from the end.
    void SetPositionCount(int count);
    // An index outside 0..positionCount-1 warns and changes nothing.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;  // the origin for an index outside the line, with a warning
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

    float width() const { return width_; }
    void SetWidth(float width) { width_ = width > 0.0f ? width : 0.0f; }
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

private:
    std::vector<Vector3> positions_;
    float width_ = 0.1f;
    bool useWorldSpace_ = true;
};

}  // namespace engine
