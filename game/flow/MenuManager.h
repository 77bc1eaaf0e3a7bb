#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/routines/Task.h"

namespace DefaultNamespace {

// The main menu's play and quit buttons. Play works once per menu: after timeToWaitInSeconds of
// real time the loading screen takes the player to the first level.
class MenuManager : public engine::Behaviour {
    PB_COMPONENT(MenuManager)
public:
    int timeToWaitInSeconds = 0;

    void Describe(engine::Fields& f) override;
    void jugar();
    void salir();

private:
    engine::Task Play();
    bool isLoading = false;
};

}  // namespace DefaultNamespace
