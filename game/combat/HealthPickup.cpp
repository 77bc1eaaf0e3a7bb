#include "game/combat/HealthPickup.h"

#include <algorithm>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/combat/Health.h"
#include "game/player/IPlayerCharacter.h"

PB_REGISTER_COMPONENT(HealthPickup)

void HealthPickup::Describe(engine::Fields& f) {
    Pickable::Describe(f);
    f.Field("healthToBeGiven", healthToBeGiven);
}

void HealthPickup::OnValidate() { healthToBeGiven = std::max(healthToBeGiven, 1.0f); }

void HealthPickup::PickUp() {
    // A scene whose character is another controller (the chase) has nobody to heal; the pickup
    // is used up all the same.
    if (auto* character = DefaultNamespace::IPlayerCharacter::In(world()))
        if (auto* health = character->CharacterHealth()) health->IncreaseLife(healthToBeGiven);
    world().Destroy(&gameObject());
}
