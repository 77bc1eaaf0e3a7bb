#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class CanvasGroup;
class Text;
}  // namespace engine
namespace Save {
class CoinsPerLevelConfig;
}

namespace DefaultNamespace {

class CaratulaBTC;

// The victory panel: the coins caught against the coins the level holds ("12/20"), a fanfare, and
// buttons to the next level or to the menu, both through the loading screen.
class CanvasWin : public engine::Behaviour {
    PB_COMPONENT(CanvasWin)
public:
    engine::Ref<CaratulaBTC> caratulaBtc;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Text> bitCoinQuantity;
    std::shared_ptr<Save::CoinsPerLevelConfig> coinsPerLevel;

    void Describe(engine::Fields& f) override;

    // Shows the panel for the finished level; the next-level button then goes to level + 1.
    void ShowCanvas(int level);
    void GoToNextScene();
    void GoToMenu();

    bool isShown() const;
    int nextLevel() const { return level; }

private:
    int level = 0;
};

}  // namespace DefaultNamespace
