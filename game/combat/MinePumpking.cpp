/*
 * Runs the shared detonation with this mine's own explosion state when the delay set at arming
 * ends.
 */
#include "game/combat/MinePumpking.h"

#include "engine/core/ComponentRegistration.h"

PB_REGISTER_COMPONENT(MinePumpking)

void MinePumpking::Describe(engine::Fields& f) {
    LandMine::Describe(f);
    f.Method("PunkpingExplote", &MinePumpking::PunkpingExplote);
}

void MinePumpking::PunkpingExplote() { Detonate(kExplosionState); }

