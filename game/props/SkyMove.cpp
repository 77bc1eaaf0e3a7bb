/*
 * Sets the sky's angle from the total game time rather than adding to it: at 2 degrees per second,
 * 90 s gives 180.
 */
#include "game/props/SkyMove.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/render/Sky.h"

PB_REGISTER_COMPONENT(SkyMove)

void SkyMove::Describe(engine::Fields& f) { f.Field("skyRotation", skyRotation_); }

void SkyMove::Update() {
    if (auto* sky = engine::Sky::Current())
        sky->SetRotation(static_cast<float>(world().time().time) * skyRotation_);
}
