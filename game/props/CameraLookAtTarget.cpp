/*
 * Exposes one reference, target, as a field and runs no per-frame code.
 */
#include "game/props/CameraLookAtTarget.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

PB_REGISTER_COMPONENT(CameraLookAtTarget)

void CameraLookAtTarget::Describe(engine::Fields& f) { f.Field("target", target); }
