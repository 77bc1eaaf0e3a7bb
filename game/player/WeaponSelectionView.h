/*
 * Declares the view that links the weapon panel's buttons and picture to a WeaponSelection; its
 * references are optional, and a part left unset is skipped.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/player/WeaponSelection.h"

namespace DefaultNamespace {

// The weapon picture with its two change buttons; the picture dims while its panel takes no input.
class WeaponSelectionView : public engine::Behaviour {
    PB_COMPONENT(WeaponSelectionView)
public:
    static constexpr float kDimmedAlpha = 0.34f;

    engine::Ref<WeaponSelection> weaponSelection;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Image> weaponImage;
    // Update colours the picture only when both this and weaponImage are set.
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void WeaponSelection_OnWeaponChange(WeaponBase* weapon);
    void Right();
    void Left();

    engine::Color originalColor{1, 1, 1, 1};
    // Starts equal to originalColor; Awake lowers its alpha to kDimmedAlpha.
    engine::Color desiredColor{1, 1, 1, 1};
};

}  // namespace DefaultNamespace
