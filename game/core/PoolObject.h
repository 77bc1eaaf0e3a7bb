#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/IOwnerDestroyable.h"

namespace Brakka::Pool::Object {

// One pooled object with its state: handed out (active) or kept (inactive), and the owner it was
// last tied to.
template <class T>
class PoolObject {
public:
    using IOwnerDestroyable = Brakka::Pool::Interfaces::IOwnerDestroyable;

    // Raised with the object when it is taken back.
    engine::Event<T*> OnDeactiveObject;

    PoolObject(T* poolObject, bool isActive) : pooledObject_(poolObject) {
        OnDeactiveObject.Add("none", [](T*) {});
        SetIsActive(isActive);
    }
    PoolObject(const PoolObject&) = delete;
    PoolObject& operator=(const PoolObject&) = delete;
    ~PoolObject() { Untie(); }

    T* PooledObject() const { return pooledObject_.Get(); }
    bool IsActive() const { return isActive; }

    void SetIsActive(bool value) {
        isActive = value;
        ObjectActivation(value);
        if (!value) OnDeactiveObject.Invoke(PooledObject());
        Untie();
    }

    void SetDestroyableObject(IOwnerDestroyable* owner) {
        Untie();
        destroyableObject = owner;
        if (owner) owner->OnDestroyed.Add(this, &PoolObject::DestroyedObject);
    }

    IOwnerDestroyable* destroyableOwner() const { return destroyableObject; }

private:
    void ObjectActivation(bool value) {
        if (T* object = PooledObject()) object->gameObject().SetActive(value);
    }

    // The owner is going: the tie ends, the object stays out and active. The owner is forgotten
    // too, so nothing later reaches into it.
    void DestroyedObject(IOwnerDestroyable* owner) {
        if (owner) owner->OnDestroyed.Remove(this, &PoolObject::DestroyedObject);
        if (owner == destroyableObject) destroyableObject = nullptr;
    }

    // Ends the tie with the owner and forgets it: an owner the object is no longer tied to may go
    // without telling it, and must not be reached later (when the pool itself goes, say).
    void Untie() {
        if (destroyableObject) destroyableObject->OnDestroyed.Remove(this, &PoolObject::DestroyedObject);
        destroyableObject = nullptr;
    }

    bool isActive = false;
    IOwnerDestroyable* destroyableObject = nullptr;
    engine::Ref<T> pooledObject_;
};

}  // namespace Brakka::Pool::Object
