/*
 * Calls a named method on another object when this component's object is destroyed. OnValidate
 * compares the argument kinds the method accepts with what would be passed, and OnDestroy makes
 * the call with that same choice of argument. Both work from the fields bound in Describe.
 */
#include "engine/scene/OnDestroyCall.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/MethodTable.h"

namespace engine {

PB_REGISTER_COMPONENT(OnDestroyCall)

void OnDestroyCall::Describe(Fields& f) {
    f.Field("target", target);
    f.Field("method", method);
    f.Field("passOwnObject", passOwnObject);
}

void OnDestroyCall::OnValidate() {
    Object* t = target.Get();
    // An incomplete relay only earns a warning, while a wrong argument kind throws below.
    if (!t || method.empty()) {
        Log::Warning("OnDestroyCall on \"" + gameObject().name() + "\" has no target or method");
        return;
    }
    auto kinds = MethodArgKinds(*t, method);
    if (kinds.empty()) {
        Log::Warning("OnDestroyCall on \"" + gameObject().name() + "\": \"" + t->name() + "\" offers no method \"" +
                     method + "\"");
        return;
    }
    // The relay passes its object or nothing: a method there that takes anything else is a fault of the file.
    const MethodArg passed = passOwnObject ? MethodArg(Ref<GameObject>(&gameObject())) : MethodArg();
    // One fitting kind is enough, whatever the others are; the error names just the first.
    for (auto kind : kinds)
        if (FitArg(passed, kind)) return;
    throw FieldError("field \"method\": \"" + method + "\" on \"" + t->name() + "\" takes " + ArgKindName(kinds.front()) +
                     ", but the relay passes " + (passOwnObject ? "its own object" : "nothing") +
                     " (see \"passOwnObject\")");
}

void OnDestroyCall::OnDestroy() {
    if (world().isUnloading()) return;
    Object* t = target.Get();
    // The target is resolved again here, since it may have gone after validation.
    if (!t || method.empty()) return;
    MethodArg arg;
    if (passOwnObject) arg = Ref<GameObject>(&gameObject());
    if (InvokeByName(*t, method, arg, "destroy relay") == 0)
        Log::Warning("OnDestroyCall on \"" + gameObject().name() + "\": nothing answered \"" + method + "\"");
}

}  // namespace engine
