#pragma once

#include "engine/core/Event.h"

namespace Brakka::Pool::Interfaces {

// A pooled object: it raises OnReturnToPool with itself when it is done and wants to go back.
template <class T>
class IPoolable {
public:
    virtual ~IPoolable() = default;
    engine::Event<T*> OnReturnToPool;
};

}  // namespace Brakka::Pool::Interfaces
