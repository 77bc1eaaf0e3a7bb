#pragma once

#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/MathTypes.h"

namespace engine {

class World;

// Copies of objects and templates. The copy is deep (the whole hierarchy), its fields are copied
// through each component's Describe, and references that point inside the copied hierarchy point
// at the copy's own objects, while the rest (assets, the camera) stay shared. Only described fields
// are copied; run-time state is not. The root is named "Name(Clone)", placed at the world
// `position` and `rotation` under `parent` (none: a root of the active scene), keeps its own active
// flag (a prototype under an inactive root comes out active) and wakes inside the call: Awake and
// OnEnable have run when it returns (later, at the batch's end, if a creation batch is open).
// Failures log one error and give none.
GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent = nullptr);
// Keeps the original's local placement.
GameObject* Instantiate(GameObject& original, GameObject* parent = nullptr);
// A template file is built through the scene loader; a prototype is copied as above. The world is
// the parent's, else the prototype's, else World::Current().
GameObject* Instantiate(const TemplateRef& source, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent = nullptr);
GameObject* Instantiate(World& world, const TemplateRef& source, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent = nullptr);

// The copy's component matching `original` (on the copy of original's object).
Component* InstantiateComponent(Component& original, const Vector3& position, const Quaternion& rotation,
                                GameObject* parent = nullptr);

template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(T& original, const Vector3& position, const Quaternion& rotation, GameObject* parent = nullptr) {
    return dynamic_cast<T*>(InstantiateComponent(original, position, rotation, parent));
}

// The copy's root component of type T, or none (the copy stays either way).
template <class T>
T* InstantiateAs(const TemplateRef& source, const Vector3& position, const Quaternion& rotation,
                 GameObject* parent = nullptr) {
    GameObject* copy = Instantiate(source, position, rotation, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

}  // namespace engine
