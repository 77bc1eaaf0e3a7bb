/*
 * Exposes the sweep alone; the cancellation source is not a described field.
 */
#include "game/combat/WeaponData.h"

#include "engine/data/Fields.h"

namespace DefaultNamespace {

void WeaponData::Describe(engine::Fields& f) { f.Field("colliderRay", colliderRay); }

}  // namespace DefaultNamespace
