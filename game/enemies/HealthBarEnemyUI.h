#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Slider.h"

// A small life bar on the screen that follows a point above its enemy's head. The bar is a screen
// widget: every frame it is placed where the main camera sees that point.
class HealthBarEnemyUI : public engine::Behaviour {
    PB_COMPONENT(HealthBarEnemyUI)
public:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void SetTarget(engine::Transform* target, float distanceFromHead);
    void ShowHealthBar(bool show);
    void UpdateSlider(float currentHealth, float maxHealth);

    engine::Transform* target() const { return target_.Get(); }
    float sliderValue() const;
    // Where the bar was last placed, in screen pixels from the top left.
    engine::Vector2 screenPosition() const { return screenPosition_; }

private:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Transform> target_;
    float distanceFromHead = 0;
    engine::Vector2 screenPosition_{0, 0};
};
