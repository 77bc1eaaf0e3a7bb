#pragma once

#include "engine/core/Event.h"

namespace Brakka::Pool::Interfaces {

// An owner a pooled object can be tied to: it raises OnDestroyed with itself when it is destroyed.
// (Named apart from a component's OnDestroy callback, which an owner usually also has.)
class IOwnerDestroyable {
public:
    virtual ~IOwnerDestroyable() = default;
    engine::Event<IOwnerDestroyable*> OnDestroyed;
};

}  // namespace Brakka::Pool::Interfaces
