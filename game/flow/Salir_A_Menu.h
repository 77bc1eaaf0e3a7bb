#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

namespace DefaultNamespace {

// An exit: anything entering its trigger loads the next scene in build order at once; menu() (a
// button) loads the menu at once. Neither goes through the loading screen.
class Salir_A_Menu : public engine::Behaviour {
    PB_COMPONENT(Salir_A_Menu)
public:
    void Describe(engine::Fields& f) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void menu();
};

}  // namespace DefaultNamespace
