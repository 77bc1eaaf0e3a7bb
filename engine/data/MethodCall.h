#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace engine {

// A call by name bound in data: a button's click, a menu action, a slider's change.
//   {"target": {"ref": "panel"}, "method": "SetActive", "arg": false}
//   {"target": {"ref": "web", "component": "GoWeb"}, "method": "EnlacesDeBoton", "arg": "https://..."}
// The target is an object (the method runs on each of its components that declares it, and
// SetActive on the object itself) or one component ({"ref": "hud", "component": "Hud"}). "arg" is
// left out, a boolean, a number, a string or an object {"ref": id}; the loader checks that the
// target offers the method with an argument of that kind. null is no binding.
struct MethodCall {
    Ref<Object> target;
    std::string method;
    MethodArg arg;  // std::monostate when not authored

    bool IsSet() const { return target && !method.empty(); }
    // Calls the method with the authored argument, or with `passed` when none was authored (a
    // slider passes its new value). Returns how many calls ran; warns when a bound call finds its
    // target gone or nothing there that answers.
    int Invoke(const MethodArg& passed = {}) const;
    // Each call in order, on a copy: a call may destroy the widget that holds the list, and a call
    // that destroys a later target only skips that one.
    template <class Call>
    static void InvokeAll(const std::vector<Call>& calls, const MethodArg& passed = {}) {
        const std::vector<Call> copy = calls;
        for (const Call& c : copy) c.Invoke(passed);
    }
    // "call Hud::Show on \"Canvas\"", for messages.
    std::string Label() const;
};

// A call whose widget passes its value when the file gives no argument: a slider's change calls
// {"target": ..., "method": "OnSoundValueChange"} with its new value. Without an authored argument
// the method must take a number or nothing.
struct ValueCall : MethodCall {};

namespace detail {
// Reads a call; `passesNumber`: without an authored argument the method may take a number.
void ReadMethodCall(MethodCall& f, const Json& v, LoadContext& ctx, bool passesNumber);
Json WriteMethodCall(const MethodCall& f, SaveContext& ctx);
void CopyMethodCall(const MethodCall& s, MethodCall& t, CopyContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<MethodCall> {
    static std::string Kind() { return "a call {\"target\": {\"ref\": id}, \"method\": name, \"arg\": value}"; }
    static void Read(MethodCall& f, const Json& v, LoadContext& ctx) { detail::ReadMethodCall(f, v, ctx, false); }
    static Json Write(const MethodCall& f, SaveContext& ctx) { return detail::WriteMethodCall(f, ctx); }
    static void Copy(const MethodCall& s, MethodCall& t, CopyContext& ctx) { detail::CopyMethodCall(s, t, ctx); }
};

template <>
struct FieldCodec<ValueCall> {
    static std::string Kind() { return FieldCodec<MethodCall>::Kind(); }
    static void Read(ValueCall& f, const Json& v, LoadContext& ctx) { detail::ReadMethodCall(f, v, ctx, true); }
    static Json Write(const ValueCall& f, SaveContext& ctx) { return detail::WriteMethodCall(f, ctx); }
    static void Copy(const ValueCall& s, ValueCall& t, CopyContext& ctx) { detail::CopyMethodCall(s, t, ctx); }
};

}  // namespace engine
