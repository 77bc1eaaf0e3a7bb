/*
 * Drives travel and rest from one countdown, tiempoEspera_. Update returns while it is above zero,
 * then moves toward the current point, and on arrival refills it and advances the index.
 */
#include "game/props/Mover.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Vec3.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(Mover)

void Mover::Describe(engine::Fields& f) {
    f.Field("esperaInicial", esperaInicial);
    f.Field("esperaPuntos", esperaPuntos);
    f.Field("velocidad", velocidad);
    f.Field("puntos", puntos);
}

void Mover::OnValidate() { PropCheck::Require(*this, "puntos", !puntos.empty(), "is empty"); }

void Mover::Start() {
    tiempoEspera_ = esperaInicial;
    animator_ = GetComponentInChildren<engine::Animator>();
}

void Mover::SetMoving(bool moving) {
    if (auto* a = animator_.Get()) a->SetBool("Moving", moving);
}

void Mover::Update() {
    // Goes on falling during travel and so stays below zero, which lets the travel frames through
    // until arrival refills it.
    tiempoEspera_ -= world().time().deltaTime;
    if (tiempoEspera_ > 0) return;
    if (finished()) return;  // past the last point with no eighth point to go on from
    if (!enMovimiento_) {
        SetMoving(true);
        enMovimiento_ = true;
    }
    // finished() has ruled out an index past the end, an empty list included.
    const engine::Vector3 goal = puntos[static_cast<size_t>(puntoActual_)];
    engine::Transform& t = transform();
    t.SetPosition(engine::Vec3::MoveTowards(t.position(), goal, velocidad * world().time().deltaTime));
    if (!engine::Vec3::Equal(t.position(), goal)) return;
    SetMoving(false);
    enMovimiento_ = false;
    tiempoEspera_ = esperaPuntos;
    ++puntoActual_;
    // With ten points the index goes 9, 10, then back to 7; with five it stays at 5 and finished()
    // stops later updates.
    if (puntoActual_ >= static_cast<int>(puntos.size())) {
        // Round again from the eighth point when there is one; else stay finished at the last.
        if (static_cast<int>(puntos.size()) > kLoopFrom) puntoActual_ = kLoopFrom;
        SetMoving(false);
    }
}
