/*
 * Flips isOn_ on a key press and applies it to the light object's active state.
 */
#include "game/props/FlashlightToggle.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(FlashlightToggle)

void FlashlightToggle::Describe(engine::Fields& f) { f.Field("lightGO", lightGO); }

void FlashlightToggle::OnValidate() { PropCheck::Require(*this, "lightGO", static_cast<bool>(lightGO)); }

// Puts the light in step with isOn_ before the first toggle, whatever active state the scene gave
// it.
void FlashlightToggle::Start() {
    if (auto* light = lightGO.Get()) light->SetActive(isOn_);
}

void FlashlightToggle::Update() {
    if (!world().input().GetKeyDown("x")) return;
    isOn_ = !isOn_;
    if (auto* light = lightGO.Get()) light->SetActive(isOn_);
}
