/*
 * Registers the canvas component and ties its sort order to its authored field.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(Canvas)

void Canvas::Describe(Fields& f) { f.Field("sortOrder", sortOrder_); }

}  // namespace engine
