#pragma once

#include <optional>
#include <vector>

#include "engine/data/Asset.h"
#include "game/flow/LevelCoins.h"

namespace Save {

// How many coins each story level holds: row level - 1 describes level `level`. The row labels are
// set to "Level 1", "Level 2", ... whenever the authored values are set.
//   {"type": "CoinsPerLevelConfig", "coinsPerLevel": [{"coinsInLevel": 12}, ...]}
class CoinsPerLevelConfig : public engine::Asset {
    PB_ASSET(CoinsPerLevelConfig)
public:
    std::vector<LevelCoins> coinsPerLevel;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    // The coins of a level, or none when the asset has no row for it.
    std::optional<int> CoinsIn(int level) const;
};

}  // namespace Save
