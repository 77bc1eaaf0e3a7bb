/*
 * Registers RenderSettings and ties each authored field name to its public member, whose initial
 * value is the default.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(RenderSettings)

void RenderSettings::Describe(Fields& f) {
    f.Field("backgroundColor", backgroundColor);
    f.Field("ambientColor", ambientColor);
    f.Field("fog", fog);
    f.Field("fogColor", fogColor);
    f.Field("fogStart", fogStart);
    f.Field("fogEnd", fogEnd);
}

}  // namespace engine
