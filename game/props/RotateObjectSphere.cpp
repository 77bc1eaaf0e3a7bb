/*
 * Scales the speed by the frame's length: the default 100 about y turns about 1.67 degrees in a
 * 1/60 s frame.
 */
#include "game/props/RotateObjectSphere.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"

PB_REGISTER_COMPONENT(RotateObjectSphere)

void RotateObjectSphere::Describe(engine::Fields& f) { f.Field("rotationSpeed", rotationSpeed); }

void RotateObjectSphere::Update() {
    transform().Rotate(engine::Rotation::Euler(rotationSpeed * world().time().deltaTime), true);
}
