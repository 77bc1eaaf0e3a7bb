#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace Save {
class CoinsPerLevelConfig;
}

namespace DefaultNamespace {

// The bonus screen's two buttons: both bonus levels can always be started, through the loading
// screen. The coins saved for the story levels are totalled when the screen opens; nothing is
// gated on them.
class BonusLevelCheck : public engine::Behaviour {
    PB_COMPONENT(BonusLevelCheck)
public:
    std::shared_ptr<Save::CoinsPerLevelConfig> coinsPerLevelConfig;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Button> buttonNextLevel;

    void Describe(engine::Fields& f) override;
    void Start() override;

    void GoToBonusLevel();
    void GoToBonusZombieLevel();
    int savedCoins() const { return savedCoins_; }

private:
    int savedCoins_ = 0;
};

}  // namespace DefaultNamespace
