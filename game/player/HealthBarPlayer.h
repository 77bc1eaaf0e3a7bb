#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerRelayAsset.h"

namespace DefaultNamespace {

// The HUD's health bar: a slider on its object and a number in its children, moved by every health
// change the character relays.
class HealthBarPlayer : public engine::Behaviour {
    PB_COMPONENT(HealthBarPlayer)
public:
    std::shared_ptr<PlayerRelayAsset> playerRelayAsset;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayerRelayAsset_OnPlayerHealthChange(float health, float fullHealth);

    engine::Ref<engine::Text> lifeText;
    engine::Ref<engine::Slider> slider;
};

}  // namespace DefaultNamespace
