#include "engine/render/Light.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(Light)

void Light::Describe(Fields& f) {
    f.Field("lightType", type_);  // "type" names the component in a scene file
    f.Field("color", color_);
    f.Field("intensity", intensity_);
    f.Field("range", range_);
    f.Field("spotAngle", spotAngle_);
}

}  // namespace engine
