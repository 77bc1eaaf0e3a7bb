#pragma once

#include "game/props/ActivarObjeto.h"

// The same one-shot show-and-slide as ActivarObjeto, under the name some levels use.
class ActiveObject : public ActivarObjeto {
    PB_COMPONENT(ActiveObject)
};
