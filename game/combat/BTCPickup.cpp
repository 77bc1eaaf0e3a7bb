/*
 * Raises the coin event, starts the sound if its source has a clip, then destroys its own object;
 * a missing reference skips only its own step.
 */
#include "game/combat/BTCPickup.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

PB_REGISTER_COMPONENT(BTCPickup)

void BTCPickup::Describe(engine::Fields& f) {
    Pickable::Describe(f);
    f.Field("btcEventAsset", btcEventAsset);
    f.Field("audioSource", audioSource);
}

void BTCPickup::PickUp() {
    if (btcEventAsset) btcEventAsset->Invoke();
    if (auto* sound = audioSource.Get())
        if (sound->clip()) sound->Play();
    world().Destroy(&gameObject());
}
