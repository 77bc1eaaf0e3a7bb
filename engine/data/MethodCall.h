#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace engine {

// A call by name bound in data: a button's click, a menu action.
//   {"target": {"ref": "panel"}, "method": "SetActive", "arg": false}
// The target is an object (the method runs on each of its components that declares it, and
// SetActive on the object itself) or one component ({"ref": "hud", "component": "Hud"}). "arg" is
// left out, a boolean, a number, a string or an object {"ref": id}; the loader checks that the
// target offers the method with an argument of that kind. null is no binding.
struct MethodCall {
    Ref<Object> target;
    std::string method;
    MethodArg arg;

    bool IsSet() const { return target && !method.empty(); }
    // The number of calls made (none when the target is gone).
    int Invoke() const;
};

template <>
struct FieldCodec<MethodCall> {
    static std::string Kind() { return "a call {\"target\": {\"ref\": id}, \"method\": name, \"arg\": value}"; }
    static void Read(MethodCall& f, const Json& v, LoadContext& ctx);
    static Json Write(const MethodCall& f, SaveContext& ctx);
    static void Copy(const MethodCall& s, MethodCall& t, CopyContext& ctx);
};

}  // namespace engine
