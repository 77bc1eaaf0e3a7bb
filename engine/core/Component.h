#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Fields;
class StateHasher;
class GameObject;
class Transform;
class World;

// Something attached to a game object. Owned by its object; keep a Ref to any component you do
// not own.
class Component : public Object {
public:
    ~Component() override = default;

    virtual const ComponentType& Type() const = 0;
    // Authored fields and callable-by-name methods, described once per class.
    virtual void Describe(Fields&) {}
    // Adds the component's simulation state (health, counters) to the world's state hash.
    virtual void HashState(StateHasher&) const {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

private:
    friend class GameObject;
    friend class ComponentIndex;
    static constexpr size_t kNotIndexed = static_cast<size_t>(-1);
    GameObject* gameObject_ = nullptr;
    size_t indexSlot_ = kNotIndexed;  // place in the world's index of its class
};

}  // namespace engine
