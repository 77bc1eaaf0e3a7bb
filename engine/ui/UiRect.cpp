/*
 * Turns a parent rectangle and the authored anchors, pivot, position and size into a rectangle in
 * pixels. Place runs the same arithmetic once for x and width and once for y and height, so
 * neither axis affects the other.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(UiRect)

void UiRect::Describe(Fields& f) {
    f.Field("anchorMin", anchorMin_);
    f.Field("anchorMax", anchorMax_);
    f.Field("pivot", pivot_);
    f.Field("position", position_);
    f.Field("size", size_);
}

namespace {
// One axis: the start and the length of the widget within the parent's [start, start + length).
void PlaceAxis(float parentStart, float parentLength, float anchorMin, float anchorMax, float pivot, float position,
               float size, float& start, float& length) {
    const float a0 = parentStart + anchorMin * parentLength;
    const float a1 = parentStart + anchorMax * parentLength;
    length = std::max(0.0f, (a1 - a0) + size);
    // Parent 0 to 200, anchors both 0.5, pivot 0.5, position 10, size 40: length is 40, reference
    // 110, start 90. With anchors 0 and 1, position 0 and size -20, length is 180 and start 10.
    const float reference = a0 + pivot * (a1 - a0) + position;
    start = reference - pivot * length;
}
}  // namespace

ScreenRect UiRect::Place(const ScreenRect& parent) const {
    ScreenRect r;
    PlaceAxis(parent.x, parent.width, anchorMin_.x, anchorMax_.x, pivot_.x, position_.x, size_.x, r.x, r.width);
    PlaceAxis(parent.y, parent.height, anchorMin_.y, anchorMax_.y, pivot_.y, position_.y, size_.y, r.y, r.height);
    return r;
}

}  // namespace engine
