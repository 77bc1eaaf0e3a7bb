/*
 * Writes the glow choice into the first body material during validation.
 */
#include "game/props/FreeZombie_EyesGlow.h"

#include "engine/core/ComponentRegistration.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(FreeZombie_EyesGlow)

void FreeZombie_EyesGlow::Describe(engine::Fields& f) {
    f.Field("BodyMaterials", BodyMaterials);
    f.Field("eyesGlow", eyesGlow);
}

void FreeZombie_EyesGlow::OnValidate() {
    (void)eyesTyp_;
    // An empty list and an unset first entry both give null, and both end at the check below.
    engine::Material* m = BodyMaterials.empty() ? nullptr : BodyMaterials.front().get();
    if (!PropCheck::Require(*this, "BodyMaterials", m != nullptr, "has no first material")) return;
    if (eyesGlow == EyesGlow::Yes) {
        m->EnableKeyword("_EMISSION");
        m->SetFloat("_EmissiveExposureWeight", 0);
    } else {
        // Switched off explicitly, since the shared material may still carry the glow from an
        // earlier validation or another zombie.
        m->DisableKeyword("_EMISSION");
        m->SetFloat("_EmissiveExposureWeight", 1);
    }
}
