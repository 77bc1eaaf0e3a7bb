/*
 * Reads, writes, copies and runs calls bound in data. Reading checks the method and its argument
 * against what the target declares at that moment, so a bad binding fails at load and not at the
 * click. An empty argument slot (std::monostate) stands for "none authored": Invoke then uses the
 * caller's value, and writing leaves the key out. The target is a weak handle, so Invoke looks it
 * up again on each call.
 */
#include "engine/data/MethodCall.h"

#include <algorithm>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/MethodTable.h"

namespace engine {

namespace {

using K = MethodBinding::ArgKind;

// The authored argument as the method wants it, or nothing when it does not fit.
std::optional<MethodArg> Convert(const Json* v, K kind, LoadContext& ctx) {
    // Having no authored value fits a method without parameters and no other kind; a value given
    // to such a method is a mismatch.
    if (kind == K::None) return v ? std::nullopt : std::optional<MethodArg>(MethodArg{});
    if (!v) return std::nullopt;
    switch (kind) {
        case K::Bool:
            if (v->is_boolean()) return MethodArg(v->get<bool>());
            return std::nullopt;
        case K::Int: {
            int i = 0;
            try {
                // The codec's own error is swallowed so that the caller can try the next
                // declaration, or report the method's name and the kind it takes.
                FieldCodec<int>::Read(i, *v, ctx);
            } catch (const FieldError&) {
                return std::nullopt;
            }
            return MethodArg(i);
        }
        case K::Float: {
            float f = 0;
            if (!detail::ReadFiniteFloat(*v, f)) return std::nullopt;
            return MethodArg(f);
        }
        case K::String:
            if (v->is_string()) return MethodArg(v->get<std::string>());
            return std::nullopt;
        case K::Object: {
            // An authored null is a real argument, an empty reference, and differs from a missing
            // one: Invoke will not replace it with the passed value.
            if (v->is_null()) return MethodArg(Ref<GameObject>());
            if (!v->is_object() || !v->contains("ref")) return std::nullopt;
            Object* o = ctx.ResolveReference(*v);
            // A reference to a component is accepted too and stands for the object that carries
            // it.
            auto* go = dynamic_cast<GameObject*>(o);
            if (!go)
                if (auto* c = dynamic_cast<Component*>(o)) go = &c->gameObject();
            return MethodArg(Ref<GameObject>(go));
        }
        default: return std::nullopt;
    }
}

std::string TargetName(Object& o) {
    if (auto* c = dynamic_cast<Component*>(&o)) return "component \"" + c->Type().name + "\" of \"" + c->gameObject().name() + "\"";
    return "\"" + o.name() + "\"";
}

}  // namespace

std::string MethodCall::Label() const {
    Object* t = target.Get();
    if (auto* c = dynamic_cast<Component*>(t))
        return "call " + c->Type().name + "::" + method + " on \"" + c->gameObject().name() + "\"";
    if (!t) return "call \"" + method + "\"";
    return "call \"" + method + "\" on \"" + t->name() + "\"";
}

int MethodCall::Invoke(const MethodArg& passed) const {
    if (method.empty()) return 0;
    Object* t = target.Get();
    if (!t) {
        Log::Warning(Label() + ": the target is gone");
        return 0;
    }
    // A slider that passes 0.5 to a call with no "arg" delivers 0.5; with "arg": 1 the method gets
    // 1 wherever the slider stands.
    const MethodArg& a = std::holds_alternative<std::monostate>(arg) ? passed : arg;
    const std::string label = Label();  // the call may destroy its target
    int calls = InvokeByName(*t, method, a);
    if (calls == 0) Log::Warning(label + ": nothing there has a method of that name");
    return calls;
}

void detail::ReadMethodCall(MethodCall& f, const Json& v, LoadContext& ctx, bool passesNumber) {
    if (v.is_null()) {
        f = MethodCall();
        return;
    }
    if (!v.is_object()) detail::ThrowExpected("a call {\"target\": ..., \"method\": ...}", v);
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
            throw FieldError("unknown key \"" + it.key() + "\" in a call (known: target, method, arg)");
    auto target = v.find("target");
    auto method = v.find("method");
    if (target == v.end()) throw FieldError("a call needs a \"target\"");
    if (method == v.end() || !method->is_string() || method->get<std::string>().empty())
        throw FieldError("a call needs a \"method\" name");
    // Filled aside and moved into f at the very end, so a FieldError leaves the old binding
    // untouched.
    MethodCall out;
    try {
        FieldCodec<Ref<Object>>::Read(out.target, *target, ctx);
    } catch (const FieldError& e) {
        throw FieldError(std::string("\"target\": ") + e.what());
    }
    out.method = method->get<std::string>();
    Object* t = out.target.Get();
    if (!t) throw FieldError("a call needs a \"target\"");
    auto kinds = MethodArgKinds(*t, out.method);
    if (kinds.empty()) throw FieldError("no method \"" + out.method + "\" on " + TargetName(*t));
    auto arg = v.find("arg");
    const Json* authored = arg == v.end() ? nullptr : &*arg;
    std::optional<MethodArg> converted;
    // Several components of the target may declare the method with different kinds; the first kind
    // the argument fits decides how it is stored. With no "arg" and passesNumber set, a method
    // taking a number keeps the slot empty for the value to come, while one taking a boolean is
    // refused with "takes a boolean, got none".
    for (auto kind : kinds) {
        if (!authored && passesNumber && (kind == K::Float || kind == K::Int)) converted = MethodArg{};
        else converted = Convert(authored, kind, ctx);
        if (converted) break;
    }
    if (!converted) {
        std::string got = authored ? detail::JsonKindName(*authored) : "none";
        throw FieldError("method \"" + out.method + "\" on " + TargetName(*t) + " takes " +
                         ArgKindName(kinds.front()) + ", got " + got);
    }
    out.arg = std::move(*converted);
    static_cast<MethodCall&>(f) = std::move(out);
}

Json detail::WriteMethodCall(const MethodCall& f, SaveContext& ctx) {
    // No binding, or one whose target is gone or outside what is written: none.
    Json target = FieldCodec<Ref<Object>>::Write(f.target, ctx);
    if (target.is_null() || f.method.empty()) return nullptr;
    Json out = Json::object();
    out["target"] = std::move(target);
    out["method"] = f.method;
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>) {
            } else if constexpr (std::is_same_v<A, Ref<GameObject>>) {
                // An empty reference is written as null and not left out, so that reading it back
                // gives an authored null again.
                out["arg"] = a ? ctx.WriteReference(a.Get()) : Json(nullptr);
            } else {
                out["arg"] = a;
            }
        },
        f.arg);
    return out;
}

void detail::CopyMethodCall(const MethodCall& s, MethodCall& t, CopyContext& ctx) {
    MethodCall out;
    FieldCodec<Ref<Object>>::Copy(s.target, out.target, ctx);
    out.method = s.method;
    out.arg = s.arg;
    // An object argument inside the copied hierarchy is turned to its copy; one outside, for which
    // Remap gives null, keeps the original set above.
    if (auto* go = std::get_if<Ref<GameObject>>(&s.arg); go && go->Get()) {
        auto* mapped = dynamic_cast<GameObject*>(ctx.Remap(go->Get()));
        if (mapped) out.arg = Ref<GameObject>(mapped);
    }
    t = std::move(out);
}

}  // namespace engine
