#pragma once

namespace DefaultNamespace {

// The boss's on-screen life bar, as the boss's bar driver sees it.
class IHealthBarBossUI {
public:
    virtual ~IHealthBarBossUI() = default;
    virtual void UpdateSlider(float currentHealth, float maxHealth) = 0;
    virtual void ShowHealthBar(bool show) = 0;
    virtual void ActivateHealing(bool activate) = 0;
};

}  // namespace DefaultNamespace
