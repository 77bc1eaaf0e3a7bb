/*
 * Registers ActiveObject as its own component type; its behaviour is all inherited.
 */
#include "game/props/ActiveObject.h"

#include "engine/core/ComponentRegistration.h"

PB_REGISTER_COMPONENT(ActiveObject)
