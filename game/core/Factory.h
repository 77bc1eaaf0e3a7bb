#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Rotation.h"

namespace Brakka::Pool::Factory {

// Makes the copies a pool hands out and puts the returned ones back in their place.
template <class T>
class Factory {
public:
    Factory(engine::Component* templateToSpawn, engine::Transform* parent, engine::Vector3 originalPosition)
        : templateToSpawn(templateToSpawn), parent(parent), originalPosition(originalPosition) {}

    // A copy of the template at the original position, unrotated, under the parent, named
    // "Monster_" and the template component's class; none when the copy carries no T.
    T* Create() {
        engine::Component* original = templateToSpawn.Get();
        if (!original) return nullptr;
        engine::Transform* p = parent.Get();
        engine::Component* copy = engine::InstantiateComponent(*original, originalPosition, engine::Rotation::Identity(),
                                                               p ? &p->gameObject() : nullptr);
        if (!copy) return nullptr;
        copy->gameObject().SetName("Monster_" + original->Type().name);
        return dynamic_cast<T*>(copy);
    }

    void ResetObject(T* currentObject) {
        if (!currentObject) return;
        engine::Transform& t = currentObject->transform();
        t.SetParent(parent.Get(), true);
        t.SetPosition(originalPosition);
        t.SetRotation(engine::Rotation::Identity());
    }

private:
    engine::Ref<engine::Component> templateToSpawn;
    engine::Ref<engine::Transform> parent;
    engine::Vector3 originalPosition;
};

}  // namespace Brakka::Pool::Factory
