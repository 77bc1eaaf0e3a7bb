#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "game/combat/IDamagable.h"

// A fighter for the explosive tests that only writes down its hits, as "<damage> from <causer>"
// ("none" for a causer that is gone).
class DamageRecorder : public engine::Behaviour, public DefaultNamespace::IDamagable {
    PB_COMPONENT(DamageRecorder)
public:
    std::vector<std::string> hits;
    float total = 0;
    std::vector<double> scaledTimes;  // the world's clocks at each hit
    std::vector<double> realTimes;

    void TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) override;
};
