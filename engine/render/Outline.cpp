/*
 * Registers the Outline component and ties its two authored field names to its members.
 */
#include "engine/render/Outline.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(Outline)

void Outline::Describe(Fields& f) {
    f.Field("outlineColor", outlineColor_);
    f.Field("width", width_);
}

}  // namespace engine
