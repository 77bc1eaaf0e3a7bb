#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/core/ServiceBase.h"

// A pool service: a service component owning an engine object pool, whose subclass says how an
// object is made, handed out and taken back. Kept objects are destroyed when they overflow the pool
// and when the service goes; objects handed out belong to their users.
template <class T>
class PoolBase : public ServiceBase {
public:
    static constexpr int kDefaultCapacity = 5;
    static constexpr int kMaxSize = 50;

    void Awake() override {
        ServiceBase::Awake();
        if (dataPool) dataPool->Clear();
        engine::World* w = &world();
        typename engine::ObjectPool<engine::Ref<T>>::Callbacks callbacks{
            [this] { return engine::Ref<T>(CreatePool()); },
            [this](engine::Ref<T>& o) {
                if (T* object = o.Get()) OnTakeFromPool(object);
            },
            [this](engine::Ref<T>& o) {
                if (T* object = o.Get()) OnReturnToPool(object);
            },
            [w](engine::Ref<T>& o) { OnDestroyObject(*w, o); },
        };
        dataPool = std::make_unique<engine::ObjectPool<engine::Ref<T>>>(std::move(callbacks), false, kDefaultCapacity,
                                                                        kMaxSize);
    }

    void OnDestroy() override {
        ServiceBase::OnDestroy();
        if (dataPool) dataPool->Clear();
    }

protected:
    virtual T* CreatePool() = 0;
    virtual void OnTakeFromPool(T* objectInstance) = 0;
    virtual void OnReturnToPool(T* objectInstance) = 0;

    std::unique_ptr<engine::ObjectPool<engine::Ref<T>>> dataPool;

private:
    static void OnDestroyObject(engine::World& w, engine::Ref<T>& objectInstance) {
        // An object already destroyed by someone else reads as none and needs nothing more.
        if (T* object = objectInstance.Get()) w.Destroy(&object->gameObject());
    }
};
