/*
 * Builds game objects and keeps their component list, whose first entry is the Transform made in
 * the constructor. Both shown ways of adding a component end in the unique_ptr overload, which
 * links it to this object before the World hears of it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, int scene) : world_(&world), scene_(scene) {
    name_ = std::move(name);
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

// Popping from the back fixes the order as newest first, which a vector's own destructor does not
// promise.
GameObject::~GameObject() {
    // The Transform goes last: other components may still read it while they are torn down.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer " + std::to_string(layer) + " is out of range 0..31 on \"" + name_ + "\"");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->OnActiveChanged(*this);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Log::Error("component type \"" + type.name + "\" cannot be created");
        return nullptr;
    }
    return AddComponent(type.create());
}

// Takes ownership even when it refuses: a second Transform is destroyed on return and the caller
// gets nullptr.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get())) {
        Log::Warning("\"" + name_ + "\" already has a Transform");
        return nullptr;
    }
    component->gameObject_ = this;
    Component* raw = component.get();
    // Bits are merged before the World is notified, so contactListeners() already covers the new
    // component.
    contactListeners_ |= raw->Type().contactListeners;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(*raw);
    return raw;
}

}  // namespace engine
