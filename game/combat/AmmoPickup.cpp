/*
 * Adds ammoToGive to the shared bullet count, then destroys its own object; without playerData the
 * pickup still disappears and gives nothing.
 */
#include "game/combat/AmmoPickup.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

PB_REGISTER_COMPONENT(AmmoPickup)

void AmmoPickup::Describe(engine::Fields& f) {
    Pickable::Describe(f);
    f.Field("playerData", playerData);
    f.Field("ammoToGive", ammoToGive);
}

void AmmoPickup::PickUp() {
    if (playerData) playerData->currentBullets += ammoToGive;
    world().Destroy(&gameObject());
}
