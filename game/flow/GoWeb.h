#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

namespace DefaultNamespace {

// A link button: opens the web page its binding names (http and https links only).
class GoWeb : public engine::Behaviour {
    PB_COMPONENT(GoWeb)
public:
    void Describe(engine::Fields& f) override;
    void EnlacesDeBoton(std::string enlace);
};

}  // namespace DefaultNamespace
