/*
 * Supplies the explosion step that ScheduleExplosion invokes once the arming delay has run out.
 */
#include "game/combat/Mine.h"

#include "engine/core/ComponentRegistration.h"

PB_REGISTER_COMPONENT(Mine)

void Mine::Describe(engine::Fields& f) {
    LandMine::Describe(f);
    f.Method("Explode", &Mine::Explode);
}

void Mine::Explode() { Detonate(kExplosionState); }

