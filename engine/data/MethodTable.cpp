/*
 * Calls methods by name on components and game objects. A component's Describe is run once per C++
 * class with a collector that keeps the methods it declares, and the resulting table serves later
 * lookups. SetActive, which belongs to the object and not to a script, sits in a separate table.
 * The InvokeByName overloads pick between the two tables, run each call inside Guard and count the
 * calls, and MethodArgKinds follows the same choice so that a binding can be checked before it is
 * run.
 */
#include "engine/data/MethodTable.h"

#include <cmath>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

namespace engine {

namespace {

class MethodCollector : public Fields {
public:
    // Borrowed from the caller and without a default: it must be set before Describe runs.
    std::vector<MethodTable::Entry>* out;

protected:
    void OnField(const char*, void*, const FieldOps&) override {}
    void OnMethod(const char* name, MethodBinding binding) override { out->push_back({name, std::move(binding)}); }
};

// Numbers count as true when they are not 0. A missing argument, a string or an object reads as
// false, so SetActive called without an argument switches the object off.
bool ArgAsBool(const MethodArg& arg) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<int>(&arg)) return *i != 0;
    if (auto* f = std::get_if<float>(&arg)) return *f != 0.0f;
    return false;
}

}  // namespace

const MethodTable& MethodTable::For(Component& component) {
    // Keyed by the C++ class, so a subclass that forgot its own registration still gets its methods.
    // Bindings call through the member pointer they captured, never through the instance that was
    // described, so one table serves every object of the type.
    static std::unordered_map<std::type_index, std::unique_ptr<MethodTable>> tables;
    // typeid on a reference gives the object's actual class, not Component. Tables are never
    // removed, so the references and binding pointers handed out stay valid.
    auto& slot = tables[typeid(component)];
    if (!slot) {
        slot = std::make_unique<MethodTable>();
        MethodCollector collector;
        collector.out = &slot->methods_;
        component.Describe(collector);
    }
    return *slot;
}

const MethodTable& MethodTable::ForObject() {
    static const MethodTable table = [] {
        MethodTable t;
        MethodBinding setActive;
        setActive.arg = MethodBinding::ArgKind::Bool;
        setActive.call = [](Object& target, const MethodArg& arg) {
            if (auto* go = dynamic_cast<GameObject*>(&target)) go->SetActive(ArgAsBool(arg));
        };
        t.methods_.push_back({"SetActive", std::move(setActive)});
        return t;
    }();
    return table;
}

const MethodBinding* MethodTable::Find(std::string_view name) const {
    for (const Entry& e : methods_)
        if (e.name == name) return &e.binding;
    return nullptr;
}

// Both the class and the bytes have to match, because member pointers of unrelated classes can
// hold equal bytes, as with virtual functions in the same vtable slot. Bindings without a class
// are passed over.
std::string_view MethodTable::NameOf(std::type_index memberOf, const std::array<unsigned char, 16>& member) const {
    for (const Entry& e : methods_)
        if (e.binding.memberOf && std::type_index(*e.binding.memberOf) == memberOf && e.binding.member == member)
            return e.name;
    return {};
}

namespace {

// The object's own method (SetActive): its callbacks are guarded where they run.
void CallOwn(const MethodBinding& own, GameObject& object, std::string_view method, const MethodArg& arg,
             std::string_view kind) {
    // The call may destroy the object, so the label reads the name through a weak handle and not
    // through the reference.
    Ref<GameObject> ref(&object);
    Guard(
        [&] {
            return std::string(kind) + " " + std::string(method) + " on " +
                   (ref ? "\"" + ref->name() + "\"" : std::string("an object destroyed meanwhile"));
        },
        [&] { own.call(object, arg); });
}

}  // namespace

// The component's own declaration wins over the object's: if a script declares SetActive, a call
// aimed at that component runs the script's method, while a call aimed at its game object switches
// the object. The result counts calls started, so one that throws inside Guard still gives 1.
int InvokeByName(Component& component, std::string_view method, const MethodArg& arg, std::string_view kind) {
    if (const MethodBinding* b = MethodTable::For(component).Find(method)) {
        Guard(CallSite(kind, component, method), [&] { b->call(component, arg); });
        return 1;
    }
    if (const MethodBinding* own = MethodTable::ForObject().Find(method)) {
        CallOwn(*own, component.gameObject(), method, arg, kind);
        return 1;
    }
    return 0;
}

int InvokeByName(GameObject& object, std::string_view method, const MethodArg& arg, std::string_view kind) {
    if (const MethodBinding* own = MethodTable::ForObject().Find(method)) {
        CallOwn(*own, object, method, arg, kind);
        return 1;
    }
    // A called method may add or destroy components, or the object itself: walk a snapshot of weak
    // handles and skip the dead.
    std::vector<Ref<Component>> targets;
    for (auto& c : object.components())
        if (MethodTable::For(*c).Find(method)) targets.emplace_back(c.get());
    // With three matching components where the first call destroys the third, the loop runs two
    // calls and returns 2.
    int calls = 0;
    for (auto& ref : targets)
        if (Component* c = ref.Get()) calls += InvokeByName(*c, method, arg, kind);
    return calls;
}

int InvokeByName(Object& target, std::string_view method, const MethodArg& arg, std::string_view kind) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) return InvokeByName(*go, method, arg, kind);
    if (auto* c = dynamic_cast<Component*>(&target)) return InvokeByName(*c, method, arg, kind);
    return 0;
}

// The order of preference here must stay the same as in InvokeByName; otherwise a binding could be
// checked against one method and run another.
std::vector<MethodBinding::ArgKind> MethodArgKinds(Object& target, std::string_view method) {
    std::vector<MethodBinding::ArgKind> kinds;
    const MethodBinding* own = MethodTable::ForObject().Find(method);
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        if (own) return {own->arg};
        for (auto& c : go->components())
            if (const MethodBinding* b = MethodTable::For(*c).Find(method)) kinds.push_back(b->arg);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (const MethodBinding* b = MethodTable::For(*c).Find(method)) kinds.push_back(b->arg);
        else if (own) kinds.push_back(own->arg);
    }
    return kinds;
}

std::optional<MethodArg> FitArg(const MethodArg& arg, MethodBinding::ArgKind kind) {
    using K = MethodBinding::ArgKind;
    switch (kind) {
        case K::None:
            if (std::holds_alternative<std::monostate>(arg)) return arg;
            return std::nullopt;
        case K::Bool:
            if (std::holds_alternative<bool>(arg)) return arg;
            return std::nullopt;
        case K::Int:
            if (std::holds_alternative<int>(arg)) return arg;
            // 3.0 becomes 3 and 2.5 is refused. NaN fails the equality, and infinity, which passes
            // it, fails the limit; the limit also keeps the cast inside the range of int.
            if (auto* f = std::get_if<float>(&arg); f && std::trunc(*f) == *f && std::fabs(*f) < 2.0e9f)
                return MethodArg(static_cast<int>(*f));
            return std::nullopt;
        case K::Float:
            if (std::holds_alternative<float>(arg)) return arg;
            // Large whole numbers may be rounded here: 16777217 arrives as 16777216.
            if (auto* i = std::get_if<int>(&arg)) return MethodArg(static_cast<float>(*i));
            return std::nullopt;
        case K::String:
            if (std::holds_alternative<std::string>(arg)) return arg;
            return std::nullopt;
        case K::Object:
            if (std::holds_alternative<Ref<GameObject>>(arg)) return arg;
            return std::nullopt;
    }
    return std::nullopt;
}

const char* ArgKindName(MethodBinding::ArgKind kind) {
    switch (kind) {
        case MethodBinding::ArgKind::None: return "no argument";
        case MethodBinding::ArgKind::Bool: return "a boolean";
        case MethodBinding::ArgKind::Int: return "an integer";
        case MethodBinding::ArgKind::Float: return "a number";
        case MethodBinding::ArgKind::String: return "a string";
        case MethodBinding::ArgKind::Object: return "an object {\"ref\": id}";
    }
    return "something";
}

std::string DescribeArg(const MethodArg& arg) {
    // Floats go through Json because std::to_string would print 0.5 as 0.500000.
    return std::visit(
        [](const auto& a) -> std::string {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>) return "no argument";
            else if constexpr (std::is_same_v<A, bool>) return a ? "true" : "false";
            else if constexpr (std::is_same_v<A, int>) return std::to_string(a);
            else if constexpr (std::is_same_v<A, float>) return Json(a).dump();
            else if constexpr (std::is_same_v<A, std::string>) return "\"" + a + "\"";
            else return "an object";
        },
        arg);
}

}  // namespace engine
