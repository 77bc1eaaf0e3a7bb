/*
 * Offers enemies a random escape point through the service registry, registered in Awake and
 * removed in OnDestroy.
 */
#include "game/player/TargetFleeSelection.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/math/Random.h"
#include "game/core/ServiceLocator.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(TargetFleeSelection)

engine::Transform* TargetFleeSelection::GetFleeTarget(engine::Transform& fleeingFrom) {
    const float z = fleeingFrom.position().z;
    std::vector<engine::Transform*> ahead;
    std::vector<engine::Transform*> all;
    for (const auto& point : targetsToFlee) {
        engine::Transform* t = point.Get();
        if (!t) continue;  // an escape point removed from the level is no way out
        all.push_back(t);
        // Points with a larger z than the given transform are preferred; the rest serve only when
        // none lies ahead. From z 10, points at 5, 12 and 20 leave 12 and 20 to choose from; from
        // z 25 all three are possible.
        if (t->position().z > z) ahead.push_back(t);
    }
    const std::vector<engine::Transform*>& pool = ahead.empty() ? all : ahead;
    if (pool.empty()) return nullptr;
    // The upper bound has to be exclusive, as pool.size() is one past the last index.
    return pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

void TargetFleeSelection::Awake() {
    ServiceLocator::AddService<IFleeTargetSelection>(this, false);
    if (targetsToFlee.empty())
        engine::Log::Warning("TargetFleeSelection on \"" + gameObject().name() +
                             "\": targetsToFlee is empty, so enemies here have nowhere to flee");
}

void TargetFleeSelection::OnDestroy() { ServiceLocator::RemoveService<IFleeTargetSelection>(this, false); }

void TargetFleeSelection::Describe(engine::Fields& f) { f.Field("targetsToFlee", targetsToFlee); }

}  // namespace DefaultNamespace
