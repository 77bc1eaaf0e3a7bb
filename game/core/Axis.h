/*
 * Numbers three axes from 0 to 2 and gives each a text name.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/data/EnumNames.h"

enum class Axis { X = 0, Y = 1, Z = 2 };
PB_ENUM_NAMES(Axis, "X", "Y", "Z")
