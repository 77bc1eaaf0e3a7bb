#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

// The menu's round button over the dog: a click copies waitTime into timer.
class OnClickFiru : public engine::Behaviour {
    PB_COMPONENT(OnClickFiru)
public:
    int timer = 0;
    int waitTime = 0;

    void Describe(engine::Fields& f) override;
    void OnButtonClick() { timer = waitTime; }
};
