/*
 * Shows the player's health as a bar and a number. Awake finds both widgets and subscribes to the
 * relay asset, whose event updates them; OnDestroy unsubscribes.
 */
#include "game/player/HealthBarPlayer.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/math/Format.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(HealthBarPlayer)

void HealthBarPlayer::Describe(engine::Fields& f) { f.Field("playerRelayAsset", playerRelayAsset); }

void HealthBarPlayer::Awake() {
    lifeText = gameObject().GetComponentInChildren<engine::Text>();
    slider = GetComponent<engine::Slider>();
    if (playerRelayAsset)
        playerRelayAsset->OnPlayerHealthChange.Add(this, &HealthBarPlayer::PlayerRelayAsset_OnPlayerHealthChange);
}

void HealthBarPlayer::OnDestroy() {
    // The relay is shared and can outlive this object, so the handler must not stay registered.
    if (playerRelayAsset)
        playerRelayAsset->OnPlayerHealthChange.Remove(this, &HealthBarPlayer::PlayerRelayAsset_OnPlayerHealthChange);
}

void HealthBarPlayer::PlayerRelayAsset_OnPlayerHealthChange(float health, float fullHealth) {
    // 30 of 120 sets the slider to 0.25; a full health of 0 gives an empty bar instead of a
    // division by zero.
    if (auto* s = slider.Get()) s->SetValue(fullHealth > 0 ? health / fullHealth : 0);
    if (auto* t = lifeText.Get()) t->SetText(engine::Format::F0(health));
}

}  // namespace DefaultNamespace
