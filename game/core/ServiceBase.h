#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "game/core/ExecutionOrder.h"

// A component that is a service for the lifetime of its scene object: it registers on creation and
// unregisters on destruction, with the same key type and flag. Services wake before the components
// of default priority, so a consumer may read one in its own Awake.
class ServiceBase : public engine::Behaviour {
    PB_COMPONENT(ServiceBase)
public:
    static constexpr int kExecutionOrder = ExecutionOrder::PRIORITY_MANAGER;

    // A subclass that overrides these calls the base first.
    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void AwakeService() = 0;
    virtual void DestroyService() = 0;
};
