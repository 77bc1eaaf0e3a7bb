/*
 * Connects the weapon panel to the weapon selection in both directions: the buttons ask for a
 * change, and the picture follows the change event. A click updates nothing here directly, so a
 * refused change leaves the picture as it was. Update tints the picture separately, by whether the
 * panel takes input.
 */
#include "game/player/WeaponSelectionView.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "game/combat/WeaponBase.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(WeaponSelectionView)

void WeaponSelectionView::Describe(engine::Fields& f) {
    f.Field("weaponSelection", weaponSelection);
    f.Field("rightButton", rightButton);
    f.Field("leftButton", leftButton);
    f.Field("weaponImage", weaponImage);
    f.Field("canvasGroup", canvasGroup);
}

void WeaponSelectionView::Awake() {
    if (auto* b = rightButton.Get()) b->onClick.Add(this, &WeaponSelectionView::Right);
    if (auto* b = leftButton.Get()) b->onClick.Add(this, &WeaponSelectionView::Left);
    if (auto* selection = weaponSelection.Get())
        selection->OnWeaponChange.Add(this, &WeaponSelectionView::WeaponSelection_OnWeaponChange);
    // Only the alpha changes, so the dimmed colour is white at 0.34.
    desiredColor.a = kDimmedAlpha;
}

// Undoes each subscription from Awake, so that a button or selection that outlives the view keeps
// no handler pointing at it.
void WeaponSelectionView::OnDestroy() {
    if (auto* b = rightButton.Get()) b->onClick.Remove(this, &WeaponSelectionView::Right);
    if (auto* b = leftButton.Get()) b->onClick.Remove(this, &WeaponSelectionView::Left);
    if (auto* selection = weaponSelection.Get())
        selection->OnWeaponChange.Remove(this, &WeaponSelectionView::WeaponSelection_OnWeaponChange);
}

void WeaponSelectionView::Right() {
    if (auto* selection = weaponSelection.Get()) selection->ChangeWeaponToTheRight();
}

void WeaponSelectionView::Left() {
    if (auto* selection = weaponSelection.Get()) selection->ChangeWeaponToTheLeft();
}

void WeaponSelectionView::WeaponSelection_OnWeaponChange(WeaponBase* weapon) {
    // A null weapon leaves the last sprite in place.
    if (auto* image = weaponImage.Get(); image && weapon) image->SetSprite(weapon->weaponSprite);
}

void WeaponSelectionView::Update() {
    auto* image = weaponImage.Get();
    auto* group = canvasGroup.Get();
    if (!image || !group) return;
    image->SetColor(group->interactable() ? originalColor : desiredColor);
}

}  // namespace DefaultNamespace
