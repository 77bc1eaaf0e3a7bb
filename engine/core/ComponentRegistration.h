/*
 * Builds the type record of a component class from compile-time checks and registers it. The macro
 * defines StaticType, whose local static makes the record on the first call, and a namespace-level
 * constant whose initializer makes that call during static initialization. Later calls return the
 * same record.
 */
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

namespace engine::detail {

// Each call allocates and registers another record, so it must run once per class; the local
// static in StaticType sees to that.
template <class T>
const ComponentType& MakeComponentType(const char* name) {
    auto* type = new ComponentType;  // lives for the whole run, like the class itself
    type->name = name;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        type->executionOrder = T::kExecutionOrder;
        type->isBehaviour = true;
        // The type of &T::Update names the class that declares the method, so it differs from
        // Behaviour's as soon as T or a base between them overrides it. The method must be
        // accessible here and not overloaded, or the decltype does not compile.
        type->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
        type->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
        type->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
        type->hasTriggerStay = !std::is_same_v<decltype(&T::OnTriggerStay), void (Behaviour::*)(Collider&)>;
        type->hasCollisionStay = !std::is_same_v<decltype(&T::OnCollisionStay), void (Behaviour::*)(Collision&)>;
        // Row 0 is collision and row 1 trigger; the columns are enter, stay and exit, matching the
        // phases of ContactListenerBit. A class overriding just OnTriggerExit sets
        // overrides[1][2], which is bit 3 + 2 = 5, so contactListeners becomes 32.
        const bool overrides[2][3] = {
            {!std::is_same_v<decltype(&T::OnCollisionEnter), void (Behaviour::*)(Collision&)>, type->hasCollisionStay,
             !std::is_same_v<decltype(&T::OnCollisionExit), void (Behaviour::*)(Collision&)>},
            {!std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)>, type->hasTriggerStay,
             !std::is_same_v<decltype(&T::OnTriggerExit), void (Behaviour::*)(Collider&)>}};
        for (int trigger = 0; trigger < 2; ++trigger)
            for (int phase = 0; phase < 3; ++phase)
                if (overrides[trigger][phase]) type->contactListeners |= ContactListenerBit(trigger == 1, phase);
    }
    // A class without a public default constructor also keeps create empty, so test it before
    // calling.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        type->create = [] { return std::unique_ptr<Component>(new T()); };
    ComponentRegistry::Register(type);
    return *type;
}

}  // namespace engine::detail

// In the class's source file, inside its namespace: registers the class under its own name.
#define PB_REGISTER_COMPONENT(Class)                                                          \
    const ::engine::ComponentType& Class::StaticType() {                                      \
        static const ::engine::ComponentType& type = ::engine::detail::MakeComponentType<Class>(#Class); \
        return type;                                                                          \
    }                                                                                         \
    [[maybe_unused]] static const bool pb_registered_##Class = (Class::StaticType(), true);
