#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Fields.h"

namespace engine {

class Component;
class GameObject;

// The methods a component type offers by name (its Describe's f.Method entries), collected once
// per type: buttons, animation events and destroy relays call through it.
class MethodTable {
public:
    struct Entry {
        std::string name;
        MethodBinding binding;
    };

    static const MethodTable& For(Component& component);
    const MethodBinding* Find(std::string_view name) const;
    const std::vector<Entry>& methods() const { return methods_; }

private:
    std::vector<Entry> methods_;
};

// Calls `method` on every component of `object` that declares it, in component order, and
// SetActive(bool) on the object itself, which every object offers. Returns how many calls ran.
int InvokeByName(GameObject& object, std::string_view method, const MethodArg& arg = {});
// On that one component only.
int InvokeByName(Component& component, std::string_view method, const MethodArg& arg = {});
// A game object or a component, as above.
int InvokeByName(Object& target, std::string_view method, const MethodArg& arg = {});

// What `method` takes on `target`, one entry per declaration (none: nothing declares it).
std::vector<MethodBinding::ArgKind> MethodArgKinds(Object& target, std::string_view method);

}  // namespace engine
