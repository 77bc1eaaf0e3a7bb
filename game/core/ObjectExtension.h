#pragma once

#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/core/INulltableCheck.h"

// Null tests that treat a destroyed engine object as none. A raw pointer cannot tell that its target
// was destroyed, so anything that may outlive its target is tested through a Ref.
namespace ObjectExtension {

template <class T>
bool IsNull(const engine::Ref<T>& object) {
    return object.IsNull();
}
inline bool IsNull(const engine::Object* object) { return object == nullptr || !engine::Object::IsAlive(object->handle()); }

// None, or an engine object that has been destroyed; any other marked object is not none.
template <class T>
    requires std::is_base_of_v<INulltableCheck, T>
bool IsINull(const engine::Ref<T>& check) {
    return check.IsNull();
}
inline bool IsINull(const INulltableCheck* check) {
    if (!check) return true;
    auto* object = dynamic_cast<const engine::Object*>(check);
    return object && !engine::Object::IsAlive(object->handle());
}

// The same object; two destroyed (or empty) references are equal as well, both being none.
inline bool IsEqualsTo(const engine::Ref<engine::Object>& a, const engine::Ref<engine::Object>& b) { return a == b; }

}  // namespace ObjectExtension
