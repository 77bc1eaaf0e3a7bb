/*
 * Registers the image component, binds its authored fields and bounds the fill.
 */
#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"

namespace engine {

PB_REGISTER_COMPONENT(Image)

void Image::Describe(Fields& f) {
    f.Field("sprite", sprite_);
    f.Field("color", color_);
    f.Field("fillAmount", fillAmount_);
    f.Field("raycastTarget", raycastTarget_);
}

// Clamped on read too, because Describe binds the raw member and bypasses SetFillAmount.
float Image::fillAmount() const { return Mathf::Clamp01(fillAmount_); }
void Image::SetFillAmount(float fill) { fillAmount_ = Mathf::Clamp01(fill); }

}  // namespace engine
