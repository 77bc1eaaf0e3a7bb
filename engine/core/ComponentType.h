#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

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
