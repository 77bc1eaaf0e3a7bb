#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
namespace Save {
class CoinsPerLevelConfig;
}

namespace Menu {

// One level of the level selection: its number is its place among its siblings plus one; it shows
// the coins collected in that level against the coins the level holds, red until all are found,
// and its padlock while the level is not open. Only levels 1 to 5 exist: a cell further along is
// reported when the scene loads and stays locked.
class UI_LevelCell : public engine::Behaviour {
    PB_COMPONENT(UI_LevelCell)
public:
    int level = 0;
    std::shared_ptr<Save::CoinsPerLevelConfig> coinsPerLevelConfig;
    engine::Ref<engine::Button> goToLevelButton;
    engine::Ref<engine::Text> bitCoinText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> blocker;

    void Describe(engine::Fields& f) override;
    // At load, so a cell authored inactive knows its number too.
    void OnValidate() override;
    void Awake() override;
    void Start() override;

    // "<color=red>3</color>/12", or green once every coin is found.
    static std::string CoinsLabel(int collected, int available);

private:
    void TakeLevelFromPlace();
};

}  // namespace Menu
