#include "engine/data/MethodTable.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

class MethodCollector : public Fields {
public:
    std::vector<MethodTable::Entry>* out;

protected:
    void OnField(const char*, void*, const FieldOps&) override {}
    void OnMethod(const char* name, MethodBinding binding) override { out->push_back({name, std::move(binding)}); }
};

constexpr std::string_view kSetActive = "SetActive";

bool ArgAsBool(const MethodArg& arg) {
    if (std::holds_alternative<bool>(arg)) return std::get<bool>(arg);
    if (std::holds_alternative<int>(arg)) return std::get<int>(arg) != 0;
    return false;
}

}  // namespace

const MethodTable& MethodTable::For(Component& component) {
    // Keyed by the C++ class, so a subclass that forgot its own registration still gets its methods.
    static std::unordered_map<std::type_index, std::unique_ptr<MethodTable>> tables;
    auto& slot = tables[typeid(component)];
    if (!slot) {
        slot = std::make_unique<MethodTable>();
        MethodCollector collector;
        collector.out = &slot->methods_;
        component.Describe(collector);
    }
    return *slot;
}

const MethodBinding* MethodTable::Find(std::string_view name) const {
    for (const Entry& e : methods_)
        if (e.name == name) return &e.binding;
    return nullptr;
}

int InvokeByName(Component& component, std::string_view method, const MethodArg& arg) {
    const MethodBinding* b = MethodTable::For(component).Find(method);
    if (!b) return 0;
    b->call(component, arg);
    return 1;
}

int InvokeByName(GameObject& object, std::string_view method, const MethodArg& arg) {
    if (method == kSetActive) {
        object.SetActive(ArgAsBool(arg));
        return 1;
    }
    // A called method may add or destroy components: walk a snapshot and skip the dead.
    std::vector<Ref<Component>> targets;
    for (auto& c : object.components())
        if (MethodTable::For(*c).Find(method)) targets.emplace_back(c.get());
    int calls = 0;
    for (auto& ref : targets)
        if (Component* c = ref.Get()) calls += InvokeByName(*c, method, arg);
    return calls;
}

int InvokeByName(Object& target, std::string_view method, const MethodArg& arg) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) return InvokeByName(*go, method, arg);
    if (auto* c = dynamic_cast<Component*>(&target)) return InvokeByName(*c, method, arg);
    return 0;
}

std::vector<MethodBinding::ArgKind> MethodArgKinds(Object& target, std::string_view method) {
    std::vector<MethodBinding::ArgKind> kinds;
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        if (method == kSetActive) return {MethodBinding::ArgKind::Bool};
        for (auto& c : go->components())
            if (const MethodBinding* b = MethodTable::For(*c).Find(method)) kinds.push_back(b->arg);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (const MethodBinding* b = MethodTable::For(*c).Find(method)) kinds.push_back(b->arg);
    }
    return kinds;
}

}  // namespace engine
