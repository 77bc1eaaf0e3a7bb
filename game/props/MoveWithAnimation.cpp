/*
 * Runs one looping routine, launched from Start, that alternates a timed idle with a run to the
 * next point. The routine updates puntoActual_ and moviendo_ as it goes, so outside readers see
 * the current leg. Without an animation or audio source the movement still runs.
 */
#include "game/props/MoveWithAnimation.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(MoveWithAnimation)

void MoveWithAnimation::Describe(engine::Fields& f) {
    f.Field("puntos", puntos);
    f.Field("velocidadMovimiento", velocidadMovimiento);
    f.Field("tiempoEspera", tiempoEspera);
    f.Field("anim", anim);
    f.Field("idleAudioSource", idleAudioSource);
}

void MoveWithAnimation::OnValidate() { PropCheck::RequireList(*this, "puntos", puntos); }

void MoveWithAnimation::Start() {
    if (!anim) anim = GetComponent<engine::Animation>();
    if (!idleAudioSource) idleAudioSource = GetComponent<engine::AudioSource>();
    // A list that is empty here starts no routine, so points added later in play have no effect.
    if (!puntos.empty()) StartRoutine(Recorrer());
}

void MoveWithAnimation::PlayClip(const char* clip) {
    if (auto* a = anim.Get()) a->Play(clip);
}

engine::Routine MoveWithAnimation::Recorrer() {
    while (true) {
        PlayClip("Idle");
        moviendo_ = false;
        if (auto* idle = idleAudioSource.Get()) idle->Play();
        co_await engine::Seconds(tiempoEspera);
        if (auto* idle = idleAudioSource.Get(); idle && idle->isPlaying()) idle->Stop();

        const int count = static_cast<int>(puntos.size());
        if (count == 0) co_return;  // emptied during play
        // Advanced before use, so the first run goes to index 1: three points give 1, 2, 0; a
        // single point gives (0 + 1) % 1 = 0.
        puntoActual_ = (puntoActual_ + 1) % count;
        engine::Transform* point = puntos[static_cast<size_t>(puntoActual_)].Get();
        if (!point) continue;  // an unset point: idle again and go on to the next
        engine::Vector3 destino = point->position();  // taken once for the leg
        PlayClip("Run");
        moviendo_ = true;
        engine::Vector3 direction = destino - transform().position();
        // A near-zero vector has no usable direction, so a figure already on the point keeps its
        // facing.
        if (glm::length(direction) > engine::Vec3::MinNormalizeLength)
            transform().SetRotation(engine::Rotation::LookRotation(glm::normalize(direction)));
        while (engine::Vec3::Distance(transform().position(), destino) > 0.1f) {
            transform().SetPosition(engine::Vec3::MoveTowards(transform().position(), destino,
                                                              velocidadMovimiento * world().time().deltaTime));
            // Hands the frame back after each step; without it the whole leg would run inside one
            // frame.
            co_await engine::NextFrame();
        }
    }
}
