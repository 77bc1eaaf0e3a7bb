#pragma once

#include <string_view>

#include "engine/data/Fields.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::detail {

// Calls a method by the name a class gives it in Describe (f.Method("Roll", &Player::Roll)), for
// animation events and button bindings. Each component type's table is read once and kept.
// The data layer will offer the same service for every caller; until then this stays private to the
// animation and UI components.
class ScriptMethods {
public:
    // Calls `method` on every component of `object` that declares it, in component order; components
    // added or destroyed by a call are handled safely. Returns how many were called.
    static int CallOnObject(GameObject& object, std::string_view method, const MethodArg& arg);
    // Calls `method` on this one component; false when its type does not declare it.
    static bool CallOnComponent(Component& component, std::string_view method, const MethodArg& arg);
    static bool Declares(const Component& component, std::string_view method);
};

}  // namespace engine::detail
