#pragma once

#include <string>

#include "engine/data/Fields.h"

namespace Save {

// One row of the coins-per-level asset: a label set from the row's position, and how many coins the
// level holds.
struct LevelCoins {
    std::string levelName;
    int coinsInLevel = 0;

    void Describe(engine::Fields& f) {
        f.Field("levelName", levelName);
        f.Field("coinsInLevel", coinsInLevel);
    }
};

}  // namespace Save
