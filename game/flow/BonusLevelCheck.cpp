/*
 * Turns the two bonus buttons into requests to the loading screen and sums the saved story coins
 * once on start.
 */
#include "game/flow/BonusLevelCheck.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/CoinsPerLevelConfig.h"
#include "game/flow/FakeLoading.h"
#include "game/flow/SaveGame.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BonusLevelCheck)

void BonusLevelCheck::Describe(engine::Fields& f) {
    f.Field("coinsPerLevelConfig", coinsPerLevelConfig);
    f.Field("text", text);
    f.Field("buttonNextLevel", buttonNextLevel);
    f.Method("GoToBonusLevel", &BonusLevelCheck::GoToBonusLevel);
    f.Method("GoToBonusZombieLevel", &BonusLevelCheck::GoToBonusZombieLevel);
}

void BonusLevelCheck::Start() {
    // Starting from zero keeps a repeated call from adding to an old total. A level with no saved
    // count adds nothing: 3, none and 4 give 7.
    savedCoins_ = 0;
    if (const Save::SaveData* data = Save::SaveGame::Data())
        for (int level = 1; level <= Save::SaveData::kStoryLevels; ++level) savedCoins_ += data->CoinsOf(level).value_or(0);
}

// The name must match a key of BuildIndexScenesNames exactly, or the loading screen refuses it.
void BonusLevelCheck::GoToBonusLevel() { FakeLoading::Request("Bonus_Level"); }
void BonusLevelCheck::GoToBonusZombieLevel() { FakeLoading::Request("Bonus_Level_Zombies"); }

}  // namespace DefaultNamespace
