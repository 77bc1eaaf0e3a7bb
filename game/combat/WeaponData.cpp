// Waits for the cancellation source, which are being written alongside.
#if __has_include("game/core/TaskCancellationSource.h")

#include "game/combat/WeaponData.h"

#include "engine/data/Fields.h"

namespace DefaultNamespace {

void WeaponData::Describe(engine::Fields& f) { f.Field("colliderRay", colliderRay); }

}  // namespace DefaultNamespace

#endif
