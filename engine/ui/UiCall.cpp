/*
 * Turns a stored target, method name and argument into a call at run time, and reads, writes and
 * copies that record for scene data. Invoke resolves the target, picks the argument, handles
 * SetActive itself and passes other names to ScriptMethods. A call that cannot be made is logged
 * and returns false, whereas a malformed record throws a FieldError while it is read.
 */
#include "engine/ui/UiCall.h"

#include "engine/animation/ScriptMethods.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Label(const UiCall& call, const Object* target) {
    return "UI call \"" + call.method + "\" on \"" + (target ? target->name() : std::string("(none)")) + "\"";
}

// Numbers count as true when they are not zero, so an authored 1 or a slider's 0.5 can switch an
// object on. Any other kind of argument returns false and leaves `out` as it was.
bool Truthy(const MethodArg& arg, bool& out) {
    if (auto* b = std::get_if<bool>(&arg)) out = *b;
    else if (auto* i = std::get_if<int>(&arg)) out = *i != 0;
    else if (auto* f = std::get_if<float>(&arg)) out = *f != 0.0f;
    else return false;
    return true;
}

}  // namespace

bool UiCall::Invoke(const MethodArg& fallback) const {
    Object* t = target.Get();
    if (!t) {
        Log::Warning(Label(*this, nullptr) + ": the target is gone");
        return false;
    }
    const MethodArg& a = std::holds_alternative<std::monostate>(arg) ? fallback : arg;
    auto* object = dynamic_cast<GameObject*>(t);
    auto* component = object ? nullptr : dynamic_cast<Component*>(t);
    if (method == "SetActive") {
        // A component target stands for the object it sits on, so SetActive switches that whole
        // object and not just the component.
        GameObject* o = object ? object : component ? &component->gameObject() : nullptr;
        bool active = false;
        if (!o || !Truthy(a, active)) {
            Log::Warning(Label(*this, t) + ": SetActive needs an object and a bool");
            return false;
        }
        o->SetActive(active);
        return true;
    }
    bool called = object ? detail::ScriptMethods::CallOnObject(*object, method, a) > 0
                  : component ? detail::ScriptMethods::CallOnComponent(*component, method, a)
                              : false;
    // Nothing ran, so `t` is still there to name.
    if (!called) Log::Warning(Label(*this, t) + ": no script there has a method of that name");
    return called;
}

void UiCall::InvokeAll(const std::vector<UiCall>& calls, const MethodArg& fallback) {
    // A call may destroy the widget that owns `calls`: work on a copy.
    const std::vector<UiCall> copy = calls;
    // The result is dropped on purpose of order: a call that returns false does not stop the ones
    // after it.
    for (const UiCall& c : copy) c.Invoke(fallback);
}

void FieldCodec<UiCall>::Read(UiCall& f, const Json& v, LoadContext& ctx) {
    if (!v.is_object()) detail::ThrowExpected("a call {\"target\": ..., \"method\": ...}", v);
    // Parsing fills a local that is moved into `f` at the very end, so a throw on the way leaves
    // the caller's value unchanged.
    UiCall out;
    // A misspelt key such as "args" fails here instead of being ignored without notice.
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
            throw FieldError("unknown field \"" + it.key() + "\" (known: target, method, arg)");
    auto target = v.find("target");
    if (target == v.end()) throw FieldError("field \"target\": missing");
    try {
        FieldCodec<Ref<Object>>::Read(out.target, *target, ctx);
    } catch (const FieldError& e) {
        throw FieldError(std::string("field \"target\": ") + e.what());
    }
    auto method = v.find("method");
    if (method == v.end() || !method->is_string() || method->get<std::string>().empty())
        throw FieldError("field \"method\": expected a method name");
    out.method = method->get<std::string>();
    if (auto arg = v.find("arg"); arg != v.end()) {
        // The integer test must come before the general number test, which integers pass too: 3 is
        // stored as an int, 3.5 as a float. A null leaves the argument at std::monostate, the same
        // as leaving the key out.
        if (arg->is_boolean()) out.arg = arg->get<bool>();
        else if (arg->is_number_integer()) out.arg = static_cast<int>(arg->get<int64_t>());
        else if (arg->is_number()) out.arg = arg->get<float>();
        else if (arg->is_string()) out.arg = arg->get<std::string>();
        else if (!arg->is_null())
            throw FieldError("field \"arg\": expected a bool, a number or a string, got " + detail::JsonKindName(*arg));
    }
    f = std::move(out);
}

Json FieldCodec<UiCall>::Write(const UiCall& f, SaveContext& ctx) {
    Json out = Json::object();
    out["target"] = FieldCodec<Ref<Object>>::Write(f.target, ctx);
    out["method"] = f.method;
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            // An empty reference is written as null. std::monostate writes no "arg" key, so an
            // unauthored argument is still unauthored when read back.
            if constexpr (std::is_same_v<A, Ref<GameObject>>) out["arg"] = a ? ctx.WriteReference(a.Get()) : Json(nullptr);
            else if constexpr (!std::is_same_v<A, std::monostate>) out["arg"] = a;
        },
        f.arg);
    return out;
}

void FieldCodec<UiCall>::Copy(const UiCall& s, UiCall& t, CopyContext& ctx) {
    t.method = s.method;
    t.arg = s.arg;
    FieldCodec<Ref<Object>>::Copy(s.target, t.target, ctx);
}

}  // namespace engine
