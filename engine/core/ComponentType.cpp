/*
 * Holds the process-wide map from component name to type record. The records are not owned here,
 * so they must stay valid for as long as look-ups are made.
 */
#include "engine/core/ComponentType.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::string, const ComponentType*, std::less<>>& Types() {
    // Made on first use, because classes register during static initialization, whose order across
    // source files is not fixed.
    static std::map<std::string, const ComponentType*, std::less<>> types;
    return types;
}
}  // namespace

void ComponentRegistry::Register(const ComponentType* type) {
    auto [it, inserted] = Types().emplace(type->name, type);
    // The first record registered under a name stays, since emplace does not replace it.
    if (!inserted && it->second != type) Log::Error("component type registered twice: " + type->name);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [name, type] : Types()) out.push_back(type);
    return out;
}

}  // namespace engine
