/*
 * Forwards creation and destruction to the subclass's AwakeService and DestroyService hooks.
 */
#include "game/core/ServiceBase.h"

#include "engine/core/ComponentRegistration.h"

PB_REGISTER_COMPONENT(ServiceBase)

void ServiceBase::Awake() { AwakeService(); }

void ServiceBase::OnDestroy() { DestroyService(); }
