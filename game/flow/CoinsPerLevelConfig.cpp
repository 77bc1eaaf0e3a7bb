/*
 * Answers how many coins a level holds from a list of authored rows.
 */
#include "game/flow/CoinsPerLevelConfig.h"

#include <string>

namespace Save {

PB_REGISTER_ASSET(CoinsPerLevelConfig)

void CoinsPerLevelConfig::Describe(engine::Fields& f) { f.Field("coinsPerLevel", coinsPerLevel); }

void CoinsPerLevelConfig::OnValidate() {
    for (size_t i = 0; i < coinsPerLevel.size(); ++i) coinsPerLevel[i].levelName = "Level " + std::to_string(i + 1);
}

std::optional<int> CoinsPerLevelConfig::CoinsIn(int level) const {
    // With five rows, levels 1 to 5 read rows 0 to 4. Level 0 would pass the size test alone and
    // then index before the first row.
    if (level < 1 || static_cast<size_t>(level) > coinsPerLevel.size()) return std::nullopt;
    return coinsPerLevel[static_cast<size_t>(level - 1)].coinsInLevel;
}

}  // namespace Save
