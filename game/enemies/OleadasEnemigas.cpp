/*
 * Spawns one copy of each template at its paired point on start and keeps a list of those copies
 * as the measure of the squad. ObjetoDestruido shrinks the list as reports come in, and once it is
 * empty one object is switched off and a routine shows another for a while. Nothing here polls for
 * missing copies, so one that goes without a report keeps the list from emptying.
 */
#include "game/enemies/OleadasEnemigas.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/routines/Wait.h"

PB_REGISTER_COMPONENT(OleadasEnemigas)

void OleadasEnemigas::Describe(engine::Fields& f) {
    f.Field("objetos", objetos);
    f.Field("puntosRespawn", puntosRespawn);
    f.Field("tiempoEsperaRespawn", tiempoEsperaRespawn);
    f.Field("objetoActivar", objetoActivar);
    f.Field("objetoDesactivar", objetoDesactivar);
    f.Method("ObjetoDestruido", &OleadasEnemigas::ObjetoDestruido);
}

void OleadasEnemigas::OnValidate() {
    const std::string where = "OleadasEnemigas on '" + gameObject().name() + "': ";
    if (objetos.size() != puntosRespawn.size())
        engine::Log::Warning(where + "fields 'objetos' (" + std::to_string(objetos.size()) + ") and 'puntosRespawn' (" +
                             std::to_string(puntosRespawn.size()) + ") differ in length; the extra entries are skipped");
}

void OleadasEnemigas::Start() { ReaparecerObjetos(); }

void OleadasEnemigas::ReaparecerObjetos() {
    // Entries pair up by index, so five templates and three points spawn only the first three.
    const size_t n = std::min(objetos.size(), puntosRespawn.size());
    for (size_t i = 0; i < n; ++i) {
        engine::Transform* point = puntosRespawn[i].Get();
        if (!point || objetos[i].IsNull()) {
            engine::Log::Error("OleadasEnemigas on '" + gameObject().name() + "': entry " + std::to_string(i) +
                               " of 'objetos' or 'puntosRespawn' is not set; it is skipped");
            continue;
        }
        // A copy that could not be made is not listed, so the squad's end does not wait for it.
        if (engine::GameObject* copy = engine::Instantiate(world(), objetos[i], point->position(), point->rotation()))
            objetosActuales_.emplace_back(copy);
    }
}

void OleadasEnemigas::ObjetoDestruido(engine::GameObject* objeto) {
    // Entries are matched by handle, without resolving each stored reference. The null test before
    // the erase keeps an empty report from removing an entry.
    const engine::Handle h = objeto ? objeto->handle() : engine::Handle{};
    auto it = std::find_if(objetosActuales_.begin(), objetosActuales_.end(), [&](auto& r) { return r.handle() == h; });
    if (objeto && it != objetosActuales_.end()) objetosActuales_.erase(it);
    // With three copies listed, the first two reports stop here and the third goes on.
    if (!objetosActuales_.empty()) return;
    StartRoutine(ActivarObjetoTemporalmente());
    if (auto* off = objetoDesactivar.Get()) off->SetActive(false);
}

engine::Routine OleadasEnemigas::ActivarObjetoTemporalmente() {
    engine::GameObject* shown = objetoActivar.Get();
    if (!shown) co_return;
    shown->SetActive(true);
    co_await engine::Seconds(kShowSeconds);
    // The reference is resolved again because the object may have been destroyed during the wait.
    if (auto* still = objetoActivar.Get()) still->SetActive(false);
}

