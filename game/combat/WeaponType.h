#pragma once

#include <cstdint>

#include "engine/data/EnumNames.h"

namespace DefaultNamespace {

// Also the character's integer animation parameter "Weapon".
enum class WeaponType : int32_t { Pistol = 0, Riffle = 1, Bat = 2 };
PB_ENUM_NAMES(WeaponType, "Pistol", "Riffle", "Bat")

}  // namespace DefaultNamespace
