/*
 * Exposes a button method that hands its string argument unchanged to Application::OpenURL and
 * keeps no state of its own.
 */
#include "game/flow/GoWeb.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(GoWeb)

void GoWeb::Describe(engine::Fields& f) { f.Method("EnlacesDeBoton", &GoWeb::EnlacesDeBoton); }

void GoWeb::EnlacesDeBoton(std::string enlace) { engine::Application::OpenURL(enlace); }

}  // namespace DefaultNamespace
