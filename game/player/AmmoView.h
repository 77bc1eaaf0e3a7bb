#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerData.h"

namespace DefaultNamespace {

// The HUD's bullet and grenade counters, read from the player's data every frame; a level whose
// player starts without grenades hides the grenade display and controls for good.
class AmmoView : public engine::Behaviour {
    PB_COMPONENT(AmmoView)
public:
    engine::Ref<engine::Text> ammoTxt;
    engine::Ref<engine::Text> granadesTxt;
    std::vector<engine::Ref<engine::GameObject>> dataToDeactivate;
    std::shared_ptr<PlayerData> playerData;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
};

}  // namespace DefaultNamespace
