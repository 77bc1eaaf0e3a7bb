/*
 * Spawns a copy of a template at a random point whenever the player enters the trigger, sends it
 * running and jumping, and schedules its removal. Everything is set up within OnTriggerEnter;
 * nothing is remembered between entries, so several copies can be alive together.
 */
#include "game/props/AparicionCipitio.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(AparicionCipitio)

void AparicionCipitio::Describe(engine::Fields& f) {
    f.Field("cipitioTemplate", cipitioTemplate);
    f.Field("puntosAparicion", puntosAparicion);
    f.Field("fuerzaSalto", fuerzaSalto);
    f.Field("velocidadCipitio", velocidadCipitio);
    f.Field("sonidoSalto", sonidoSalto);
    f.Field("sonidoCorrer", sonidoCorrer);
}

void AparicionCipitio::OnValidate() {
    PropCheck::Require(*this, "cipitioTemplate", static_cast<bool>(cipitioTemplate));
    PropCheck::RequireList(*this, "puntosAparicion", puntosAparicion);
}

void AparicionCipitio::OnTriggerEnter(engine::Collider& other) {
    // The empty list has to be refused here: an index is drawn from it next, and front() below
    // needs an element.
    if (!other.CompareTag("Player") || puntosAparicion.empty() || !cipitioTemplate) return;
    int i = engine::Random::Range(0, static_cast<int>(puntosAparicion.size()));
    engine::Transform* point = puntosAparicion[static_cast<size_t>(i)].Get();
    // If the drawn entry is unset, nothing appears this time; no other point is tried.
    if (!point) return;
    engine::Vector3 p = point->position();
    // The copy starts unrotated, so it runs in the same world direction from every point, however
    // the point is turned.
    engine::GameObject* copy = engine::Instantiate(world(), cipitioTemplate, p, engine::Rotation::Identity());
    if (!copy) return;
    auto* body = copy->GetComponent<engine::Rigidbody>();
    auto* animator = copy->GetComponentInChildren<engine::Animator>();

    if (sonidoSalto) engine::AudioSource::PlayClipAtPoint(sonidoSalto, p);
    // The run is set before the jump is added: an impulse changes the velocity at once here, and
    // setting the velocity afterwards would swallow the jump.
    if (body) body->SetVelocity(copy->transform().forward() * velocidadCipitio);
    // An impulse is divided by mass: 10 on a body of mass 2 adds 5 units per second upward.
    if (body) body->AddForce({0, fuerzaSalto, 0}, engine::ForceMode::Impulse);
    if (animator) animator->SetTrigger("Jump");
    // It turns to the first point whichever point it sprang from; the run keeps its direction.
    if (engine::Transform* look = puntosAparicion.front().Get()) copy->transform().LookAt(look->position());
    if (sonidoCorrer) engine::AudioSource::PlayClipAtPoint(sonidoCorrer, copy->transform().position());
    world().Destroy(copy, kLifetime);
}
