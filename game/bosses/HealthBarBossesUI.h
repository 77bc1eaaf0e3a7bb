#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bosses/IHealthBarBossUI.h"

namespace DefaultNamespace {

// The boss bar on the HUD: a slider with the life as a number, green with sparkles while the boss
// heals, red otherwise. It is a service, found by the boss on its first frame.
class HealthBarBossesUI : public engine::Behaviour, public IHealthBarBossUI {
    PB_COMPONENT(HealthBarBossesUI)
public:
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::Text> lifeText;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::ParticleSystem> healingParticleSystem;
    engine::Ref<engine::Image> lifeBar;
    engine::Color greenColor{0, 1, 0, 1};
    engine::Color redColor{1, 0, 0, 1};

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateSlider(float currentHealth, float maxHealth) override;
    void ShowHealthBar(bool show) override;
    void ActivateHealing(bool activate) override;
};

}  // namespace DefaultNamespace
