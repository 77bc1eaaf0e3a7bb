#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"

// Springs the little creature on the player: every time the player walks into the trigger, a copy
// jumps out at a random spawn point, runs off and is gone 8 s later.
class AparicionCipitio : public engine::Behaviour {
    PB_COMPONENT(AparicionCipitio)
public:
    static constexpr float kLifetime = 8.0f;

    engine::TemplateRef cipitioTemplate;
    std::vector<engine::Ref<engine::Transform>> puntosAparicion;  // the first is also where it looks
    float fuerzaSalto = 10;
    float velocidadCipitio = 5;
    std::shared_ptr<engine::AudioClip> sonidoSalto;
    std::shared_ptr<engine::AudioClip> sonidoCorrer;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
