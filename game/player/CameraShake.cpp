/*
 * Turns a trauma value into a shaking local pose. ShakeCamera sets the trauma, replaces the
 * cancellation source and starts Shake, which steps once a frame through two phases: noise while
 * trauma lasts, then a glide back to rest.
 */
#include "game/player/CameraShake.h"

#include <cmath>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(CameraShake)

using engine::Mathf;
using engine::Vector3;

void CameraShake::SetTrauma(float value) { trauma = Mathf::Clamp01(value); }

void CameraShake::Describe(engine::Fields& f) {
    SingletonMaster<CameraShake>::Describe(f);
    f.Field("trauma", trauma);
    f.Field("traumaMult", traumaMult);
    f.Field("traumaMag", traumaMag);
    f.Field("traumaRotMag", traumaRotMag);
    f.Field("traumaDepthMag", traumaDepthMag);
    f.Field("traumaDecay", traumaDecay);
    f.Field("camShakeActive", camShakeActive);
}

void CameraShake::OnDestroy() { cancellationSource.Destroy(); }

CameraShake* CameraShake::Live() { return Instance.Get(); }

void CameraShake::ShakeCamera(CameraShakeData cameraShakeData) {
    // Must be set before Shake starts: both its loops test the flag, and a finished shake leaves
    // it false.
    camShakeActive = true;
    SetTrauma(cameraShakeData.trauma);
    cancellationSource.Destroy();
    cancellationSource.CreateCancellationSource();
    Shake(cancellationSource).Forget();
}

// Maps noise of roughly 0 to 1 onto -1 to 1, so 0.75 becomes 0.5. The seed picks a separate curve
// for each axis over the shared time.
float CameraShake::Noise(float seed) const { return (Mathf::PerlinNoise(seed, timeCounter) - 0.5f) * 2.0f; }

engine::Task CameraShake::Shake(engine::CancellationToken token) {
    engine::Transform& t = transform();
    while (camShakeActive && trauma > 0) {
        float dt = engine::Time::deltaTime();
        // The small exponent slows the noise only gently as trauma falls: at trauma 0.5 it still
        // scrolls at about 81% speed, while the amplitude has halved.
        timeCounter += traumaMult * dt * std::pow(trauma, 0.3f);
        Vector3 offset = Vector3(Noise(1), Noise(10), traumaDepthMag * Noise(100)) * traumaMag * trauma;
        t.SetLocalPosition(offset);
        t.SetLocalRotation(engine::Rotation::Euler(offset * traumaRotMag));
        // The added 0.3 brings trauma to exactly 0 in finite time; purely proportional decay would
        // only approach it and keep this loop running. At trauma 1 and decay 1.3 the loss is 1.69
        // per second.
        trauma = Mathf::Clamp01(trauma - dt * traumaDecay * (trauma + 0.3f));
        co_await engine::Yield(token);
    }
    // Settle back to rest instead of snapping.
    while (camShakeActive && glm::length(t.localPosition()) > 0.01f) {
        // Each frame removes a share dt of what is left, so the return slows near rest and needs
        // the 0.01 cut-off to end.
        Vector3 p = engine::Vec3::Lerp(t.localPosition(), engine::Vec3::Zero, engine::Time::deltaTime());
        t.SetLocalPosition(p);
        t.SetLocalRotation(engine::Rotation::Euler(p * traumaRotMag));
        co_await engine::Yield(token);
    }
    t.SetLocalPosition(engine::Vec3::Zero);
    t.SetLocalRotation(engine::Rotation::Identity());
    camShakeActive = false;
}

}  // namespace DefaultNamespace
