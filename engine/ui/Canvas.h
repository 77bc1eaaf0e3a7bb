#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

namespace engine {

// The root of a piece of screen UI: it covers the whole screen, and the widgets under it are drawn
// and take the pointer as one layer. Canvases with a higher sort order lie above those with a lower
// one; equal sort orders lie in hierarchy order (the later one above). A canvas nested inside
// another is a layer of its own. A disabled canvas shows nothing and takes no pointer.
//
// Authored field: "sortOrder" (default 0).
class Canvas : public Behaviour {
    PB_COMPONENT(Canvas)
public:
    void Describe(Fields& f) override;

    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

private:
    int sortOrder_ = 0;
};

}  // namespace engine
