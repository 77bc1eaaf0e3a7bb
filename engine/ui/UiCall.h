#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace engine {

// An authored binding of a widget event to a method called by name:
//   {"target": {"ref": "pausePanel"}, "method": "SetActive", "arg": false}
//   {"target": {"ref": "web", "component": "GoWeb"}, "method": "EnlacesDeBoton", "arg": "https://..."}
// A target object means every script on it that declares the method (f.Method in Describe); a target
// component means that one. Every object offers "SetActive" with a bool. "arg" is optional (a bool,
// a number or a string); without one the widget may pass its own value (a slider its new value).
struct UiCall {
    Ref<Object> target;
    std::string method;
    MethodArg arg;  // std::monostate when not authored

    // Calls the method, with `fallback` when no arg was authored. Warns and returns false when the
    // target is gone or nothing there declares the method.
    bool Invoke(const MethodArg& fallback = {}) const;
    // Each call in order; a call that destroys a later target only skips that one.
    static void InvokeAll(const std::vector<UiCall>& calls, const MethodArg& fallback = {});
};

template <>
struct FieldCodec<UiCall> {
    static std::string Kind() { return "a call {\"target\": {\"ref\": id}, \"method\": name, \"arg\": value}"; }
    static void Read(UiCall& f, const Json& v, LoadContext& ctx);
    static Json Write(const UiCall& f, SaveContext& ctx);
    static void Copy(const UiCall& s, UiCall& t, CopyContext& ctx);
};

}  // namespace engine
