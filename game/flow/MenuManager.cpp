/*
 * Connects the menu's buttons to a delayed scene change, run by a coroutine that hands over to
 * FakeLoading, and to quitting the application.
 */
#include "game/flow/MenuManager.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"
#include "game/flow/FakeLoading.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(MenuManager)

void MenuManager::Describe(engine::Fields& f) {
    f.Field("timeToWaitInSeconds", timeToWaitInSeconds);
    f.Method("jugar", &MenuManager::jugar);
    f.Method("salir", &MenuManager::salir);
}

void MenuManager::jugar() { Play().Forget(); }

engine::Task MenuManager::Play() {
    // The flag is set before the wait, so a second click during the delay ends here instead of
    // requesting another load.
    if (isLoading) co_return;
    isLoading = true;
    // The delay is in milliseconds: a field value of 2 waits 2000.
    co_await engine::DelayReal(timeToWaitInSeconds * 1000.0);
    FakeLoading::Request("Level_1");
}

void MenuManager::salir() {
    engine::Log::Info("salir...");
    engine::Application::Quit();
}

}  // namespace DefaultNamespace
