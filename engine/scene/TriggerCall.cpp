/*
 * Runs a list of authored calls when a collider that passes the tag filter enters the trigger.
 */
#include "engine/scene/TriggerCall.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PB_REGISTER_COMPONENT(TriggerCall)

void TriggerCall::Describe(Fields& f) {
    f.Field("tag", tag);
    f.Field("once", once);
    f.Field("onEnterCalls", onEnterCalls);
}

void TriggerCall::OnTriggerEnter(Collider& other) {
    if (once && fired_) return;
    if (!tag.empty()) {
        const Rigidbody* body = other.attachedRigidbody();
        const bool tagged = other.gameObject().CompareTag(tag) || (body && body->gameObject().CompareTag(tag));
        if (!tagged) return;
    }
    // Set before the calls run, so with once on, an enter they cause finds the relay already
    // spent.
    fired_ = true;
    MethodCall::InvokeAll(onEnterCalls);
}

}  // namespace engine
