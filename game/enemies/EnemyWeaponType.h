#pragma once

#include <cstdint>

#include "engine/data/EnumNames.h"

namespace Enemies {

// Which interchangeable body a gunman wears; each body has its own animator controller.
enum class EnemyWeaponType : int32_t {
    Moreno = 0,
    Seco = 1,
};
PB_ENUM_NAMES(EnemyWeaponType, "Moreno", "Seco")

}  // namespace Enemies
