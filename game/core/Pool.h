#pragma once

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/core/Factory.h"
#include "game/core/IOwnerDestroyable.h"
#include "game/core/IPoolable.h"
#include "game/core/PoolObject.h"

namespace Brakka::Pool {

// A pool that grows on demand by half its size plus one, hands out the earliest-made kept object,
// and takes an object back when the object itself asks to go back. It never shrinks.
template <class T>
class Pool {
public:
    using Wrapper = Object::PoolObject<T>;

    Pool(int initialStock, Factory::Factory<T> factory) : factory(std::move(factory)) { Fill(initialStock); }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        for (auto& wrapper : poolObjects)
            if (T* object = wrapper->PooledObject())
                static_cast<Interfaces::IPoolable<T>*>(object)->OnReturnToPool.Remove(this, &Pool::CurrentObject_OnReturnToPool);
    }

    // A kept object, handed out; with an owner, tied to it until taken back or the owner goes.
    T* GetObject(Interfaces::IOwnerDestroyable* ownerDestroyable = nullptr) {
        for (auto& wrapper : poolObjects) {
            if (wrapper->IsActive()) continue;
            wrapper->SetIsActive(true);
            if (ownerDestroyable) wrapper->SetDestroyableObject(ownerDestroyable);
            return wrapper->PooledObject();
        }
        int n = static_cast<int>(poolObjects.size());
        Wrapper& last = Add(n / 2 + 1);
        if (ownerDestroyable) last.SetDestroyableObject(ownerDestroyable);
        return last.PooledObject();
    }

    const std::vector<std::unique_ptr<Wrapper>>& objects() const { return poolObjects; }

private:
    void Fill(int quantity) {
        for (int i = 0; i < quantity; ++i) Add(false);
    }

    Wrapper& Add(bool isActivate) {
        T* object = factory.Create();
        auto wrapper = std::make_unique<Wrapper>(object, isActivate);
        wrapper->OnDeactiveObject.Add(&factory, &Factory::Factory<T>::ResetObject);
        if (object)
            static_cast<Interfaces::IPoolable<T>*>(object)->OnReturnToPool.Add(this, &Pool::CurrentObject_OnReturnToPool);
        poolObjects.push_back(std::move(wrapper));
        return *poolObjects.back();
    }

    Wrapper& Add(int quantity) {
        for (int i = 0; i < quantity - 1; ++i) Add(false);
        return Add(true);
    }

    void CurrentObject_OnReturnToPool(T* currentObject) {
        for (auto& wrapper : poolObjects) {
            if (wrapper->PooledObject() != currentObject) continue;
            wrapper->SetIsActive(false);
            return;
        }
        engine::Log::Error("Pool: an object this pool did not make asked to come back");
    }

    std::vector<std::unique_ptr<Wrapper>> poolObjects;
    Factory::Factory<T> factory;
};

}  // namespace Brakka::Pool
