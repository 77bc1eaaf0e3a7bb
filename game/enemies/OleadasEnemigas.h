#pragma once


#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateRef.h"

// A squad spawned once at fixed points. When scene wiring has reported every member gone, one
// object is switched off and another is shown for a few seconds.
class OleadasEnemigas : public engine::Behaviour {
    PB_COMPONENT(OleadasEnemigas)
public:
    static constexpr float kShowSeconds = 5;

    std::vector<engine::TemplateRef> objetos;            // one per point
    std::vector<engine::Ref<engine::Transform>> puntosRespawn;
    float tiempoEsperaRespawn = 2;                       // authored but unused
    engine::Ref<engine::GameObject> objetoActivar;       // shown for a while when the squad is gone
    engine::Ref<engine::GameObject> objetoDesactivar;    // switched off when the squad is gone

    // Reports one spawned object as gone (scene wiring calls it, e.g. a destroy relay on each copy).
    void ObjetoDestruido(engine::GameObject* objeto);

    const std::vector<engine::Ref<engine::GameObject>>& objetosActuales() const { return objetosActuales_; }

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;

private:
    void ReaparecerObjetos();
    engine::Routine ActivarObjetoTemporalmente();

    std::vector<engine::Ref<engine::GameObject>> objetosActuales_;
};

