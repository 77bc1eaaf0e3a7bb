#include "game/flow/Salir_A_Menu.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/scene/SceneManager.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(Salir_A_Menu)

void Salir_A_Menu::Describe(engine::Fields& f) { f.Method("menu", &Salir_A_Menu::menu); }

// Several colliders entering in one step ask for the same load; the first request of a frame wins.
void Salir_A_Menu::OnTriggerEnter(engine::Collider&) {
    auto& scenes = world().GetSystem<engine::SceneManager>();
    scenes.LoadScene(scenes.activeSceneBuildIndex() + 1);
}

void Salir_A_Menu::menu() { world().GetSystem<engine::SceneManager>().LoadScene("Menu"); }

}  // namespace DefaultNamespace
