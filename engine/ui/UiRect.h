#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/math/MathTypes.h"

namespace engine {

// A rectangle on the screen in pixels, origin at the top left, x to the right, y down.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Left and top edges inside, right and bottom edges outside, so that rectangles side by side
    // never both take a point on their shared edge.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const ScreenRect&) const = default;
};

// Where a widget sits inside its parent's rectangle (the nearest object above with a UiRect, else
// the canvas, which is the whole screen).
// - The anchors are fractions of the parent (0, 0 the top left, 1, 1 the bottom right). Equal
//   anchors pin the widget to a point: "size" is its size in pixels. Anchors apart stretch it with
//   the parent: "size" is added to the span between them (0 fills it exactly, -20 leaves a margin).
// - "pivot" is the point of the widget (in fractions of its own size) that "position" places, in
//   pixels from the anchors' point at the same fractions.
// An object under a canvas without a UiRect fills its parent's rectangle.
//
// Authored fields: "anchorMin" ([0, 0]), "anchorMax" ([1, 1]), "pivot" ([0.5, 0.5]), "position"
// ([0, 0]), "size" ([0, 0]): the defaults fill the parent.
class UiRect : public Behaviour {
    PB_COMPONENT(UiRect)
public:
    void Describe(Fields& f) override;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 position() const { return position_; }
    Vector2 size() const { return size_; }
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min; anchorMax_ = max; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    void SetPosition(Vector2 position) { position_ = position; }
    void SetSize(Vector2 size) { size_ = size; }

    // This widget's rectangle inside `parent`. A negative width or height reads as 0.
    ScreenRect Place(const ScreenRect& parent) const;

private:
    Vector2 anchorMin_{0.0f, 0.0f};
    Vector2 anchorMax_{1.0f, 1.0f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 position_{0.0f, 0.0f};
    Vector2 size_{0.0f, 0.0f};
};

}  // namespace engine
