/*
 * Exposes a button method that asks SceneManager for "Creditos" directly, so the time scale reset
 * that FakeLoading makes does not take place on this path.
 */
#include "game/flow/GoToCredits.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/scene/SceneManager.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(GoToCredits)

void GoToCredits::Describe(engine::Fields& f) { f.Method("Credits", &GoToCredits::Credits); }

void GoToCredits::Credits() { world().GetSystem<engine::SceneManager>().LoadScene("Creditos"); }

}  // namespace DefaultNamespace
