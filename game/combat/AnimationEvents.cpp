#include "game/combat/AnimationEvents.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(AnimationEvents)

AnimationEvents::AnimationEvents() {
    // Each event starts with a handler that does nothing, so raising one never needs a listener.
    OnBateoStart.Add("none", [] {});
    OnBateoHit.Add("none", [] {});
    OnBateoEnd.Add("none", [] {});
    OnGrenadeThrowStart.Add("none", [] {});
    OnGrenadeThrowFinish.Add("none", [] {});
}

void AnimationEvents::Describe(engine::Fields& f) {
    f.Method("BateoStart", &AnimationEvents::BateoStart);
    f.Method("BateoHit", &AnimationEvents::BateoHit);
    f.Method("BateoFinish", &AnimationEvents::BateoFinish);
    f.Method("GrenadeThrowStart", &AnimationEvents::GrenadeThrowStart);
    f.Method("GrenadeThrowFinish", &AnimationEvents::GrenadeThrowFinish);
}

}  // namespace DefaultNamespace
