#include "engine/animation/ScriptMethods.h"

#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

namespace {

using MethodList = std::vector<std::pair<std::string, MethodBinding>>;

// Keeps only the methods a Describe names; fields are of no interest here.
class MethodCollector : public Fields {
public:
    explicit MethodCollector(MethodList& out) : out_(out) {}

protected:
    void OnField(const char*, void*, const FieldOps&) override {}
    void OnMethod(const char* name, MethodBinding binding) override {
        for (const auto& [known, _] : out_)
            if (known == name) return;  // the first declaration of a name wins
        out_.emplace_back(name, std::move(binding));
    }

private:
    MethodList& out_;
};

// Bindings call through the member pointer they captured, never through the instance that was
// described, so one table serves every object of the type.
const MethodList& MethodsOf(const Component& component) {
    static std::unordered_map<std::type_index, MethodList> tables;
    std::type_index type(typeid(component));
    auto it = tables.find(type);
    if (it != tables.end()) return it->second;
    MethodList list;
    MethodCollector collector(list);
    const_cast<Component&>(component).Describe(collector);
    return tables.emplace(type, std::move(list)).first->second;
}

const MethodBinding* Find(const Component& component, std::string_view method) {
    for (const auto& [name, binding] : MethodsOf(component))
        if (name == method) return &binding;
    return nullptr;
}

}  // namespace

bool ScriptMethods::Declares(const Component& component, std::string_view method) {
    return Find(component, method) != nullptr;
}

bool ScriptMethods::CallOnComponent(Component& component, std::string_view method, const MethodArg& arg) {
    const MethodBinding* binding = Find(component, method);
    if (!binding || !binding->call) return false;
    binding->call(component, arg);
    return true;
}

int ScriptMethods::CallOnObject(GameObject& object, std::string_view method, const MethodArg& arg) {
    // A call may add or destroy components, or the object itself: work on weak handles.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components())
        if (Declares(*c, method)) targets.emplace_back(c.get());
    int called = 0;
    for (auto& target : targets) {
        Component* c = target.Get();
        if (!c) continue;
        if (CallOnComponent(*c, method, arg)) ++called;
    }
    return called;
}

}  // namespace engine::detail
