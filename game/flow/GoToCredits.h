#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

namespace DefaultNamespace {

// The credits button: the credits film loads at once, without the loading screen.
class GoToCredits : public engine::Behaviour {
    PB_COMPONENT(GoToCredits)
public:
    void Describe(engine::Fields& f) override;
    void Credits();
};

}  // namespace DefaultNamespace
