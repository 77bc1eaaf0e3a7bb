#pragma once

#include <string>
#include <vector>

// Names of an enum's values for data files, declared next to the enum:
//   enum class WeaponType { Pistol, Riffle, Bat };
//   PB_ENUM_NAMES(WeaponType, "Pistol", "Riffle", "Bat")
// A header that only names an enum includes this one, not the field description and its JSON library.
#define PB_ENUM_NAMES(Enum, ...)                                                                     \
    inline const std::vector<std::string>& PbEnumNames(Enum) {                                      \
        static const std::vector<std::string> names{__VA_ARGS__};                                   \
        return names;                                                                                \
    }
