#pragma once

#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

// A background figure (the cat, the balcony kid) that idles, then runs to its next point, round
// its points for ever (1, 2, ..., 0, 1, ...), with the clips "Idle" and "Run".
class MoveWithAnimation : public engine::Behaviour {
    PB_COMPONENT(MoveWithAnimation)
public:
    std::vector<engine::Ref<engine::Transform>> puntos;
    float velocidadMovimiento = 5;
    float tiempoEspera = 2;
    engine::Ref<engine::Animation> anim;  // its own object's when not set
    engine::Ref<engine::AudioSource> idleAudioSource;  // its own object's when not set

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;

    int puntoActual() const { return puntoActual_; }
    bool moviendo() const { return moviendo_; }

private:
    engine::Routine Recorrer();
    void PlayClip(const char* clip);

    int puntoActual_ = 0;
    bool moviendo_ = false;
};
