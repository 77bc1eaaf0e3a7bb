/*
 * Adds granadesToGive to the shared grenade count, then destroys its own object, which happens
 * even when playerData is not set.
 */
#include "game/combat/GranadePickup.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

PB_REGISTER_COMPONENT(GranadePickup)

void GranadePickup::Describe(engine::Fields& f) {
    Pickable::Describe(f);
    f.Field("playerData", playerData);
    f.Field("granadesToGive", granadesToGive);
}

void GranadePickup::PickUp() {
    if (playerData) playerData->currentGranades += granadesToGive;
    world().Destroy(&gameObject());
}
