#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// The bit of ComponentType::contactListeners for a callback: phase 0 enter, 1 stay, 2 exit.
constexpr uint8_t ContactListenerBit(bool trigger, int phase) { return static_cast<uint8_t>(1u << ((trigger ? 3 : 0) + phase)); }

// What the engine knows about a component class, decided once when the class registers: its
// name for data files, its start-up priority and which per-frame callbacks it overrides (only
// those types join the Update/FixedUpdate/LateUpdate lists, and only those are told every step
// that a contact goes on).
struct ComponentType {
    std::string name;
    int executionOrder = 0;
    bool isBehaviour = false;
    bool hasUpdate = false;
    bool hasFixedUpdate = false;
    bool hasLateUpdate = false;
    bool hasTriggerStay = false;
    bool hasCollisionStay = false;
    // Which contact callbacks it overrides, one bit each: ContactListenerBit(trigger, phase).
    uint8_t contactListeners = 0;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
};

class ComponentRegistry {
public:
    static void Register(const ComponentType* type);
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();
};

}  // namespace engine

// Inside a component class body: declares its type identity.
#define PB_COMPONENT(Class)                                               \
public:                                                                   \
    static const ::engine::ComponentType& StaticType();                   \
    const ::engine::ComponentType& Type() const override { return StaticType(); } \
                                                                          \
private:
