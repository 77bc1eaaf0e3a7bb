#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"

namespace DefaultNamespace {

// Sits beside the character's animator: the clips call these methods by name and the bat and the
// grenade throw listen to the events.
class AnimationEvents : public engine::Behaviour {
    PB_COMPONENT(AnimationEvents)
public:
    engine::Event<> OnBateoStart;
    engine::Event<> OnBateoHit;
    engine::Event<> OnBateoEnd;
    engine::Event<> OnGrenadeThrowStart;
    engine::Event<> OnGrenadeThrowFinish;

    AnimationEvents();

    void BateoStart() { OnBateoStart.Invoke(); }
    void BateoHit() { OnBateoHit.Invoke(); }
    void BateoFinish() { OnBateoEnd.Invoke(); }
    void GrenadeThrowStart() { OnGrenadeThrowStart.Invoke(); }
    void GrenadeThrowFinish() { OnGrenadeThrowFinish.Invoke(); }

    void Describe(engine::Fields& f) override;
};

}  // namespace DefaultNamespace
