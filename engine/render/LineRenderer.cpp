/*
 * Holds a line's points and checks the index whenever a single one is read or written. Describe
 * lists Renderer's fields before the line's own, and DrawList::Collect reads the points when a
 * frame is gathered, skipping lines with fewer than two.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f.Field("positions", positions_);
    f.Field("width", width_);
    f.Field("useWorldSpace", useWorldSpace_);
}

// A negative count is taken as 0, since casting it to size_t would ask for an enormous list.
void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer on \"" + gameObject().name() + "\": SetPosition(" + std::to_string(index) +
                     ") outside its " + std::to_string(positionCount()) + " points");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer on \"" + gameObject().name() + "\": GetPosition(" + std::to_string(index) +
                     ") outside its " + std::to_string(positionCount()) + " points");
        return Vector3(0.0f);
    }
    return positions_[static_cast<size_t>(index)];
}

}  // namespace engine
