#pragma once

#include "engine/core/ComponentType.h"
#include "engine/math/MathTypes.h"
#include "engine/routines/Task.h"
#include "game/core/SingletonMaster.h"
#include "game/core/TaskCancellationSource.h"
#include "game/player/CameraShakeData.h"

namespace DefaultNamespace {

// Shakes its own object's local position and rotation with smooth noise whose strength follows a
// trauma in [0, 1]. It sits on the camera under the follow rig, so the shake adds to the follow;
// being a child it dies with its scene (author it with dontDestroyOnLoad false).
class CameraShake : public Save::SingletonMaster<CameraShake> {
    PB_COMPONENT(CameraShake)
public:
    float trauma = 0;
    float traumaMult = 16;     // how fast the noise scrolls
    float traumaMag = 0.8f;    // position amplitude at trauma 1
    float traumaRotMag = 17;   // degrees per unit of position offset
    float traumaDepthMag = 0.6f;
    float traumaDecay = 1.3f;
    bool camShakeActive = true;

    float Trauma() const { return trauma; }
    void SetTrauma(float value);

    void Describe(engine::Fields& f) override;
    void OnDestroy() override;

    // A new request replaces the current trauma and restarts the shake from where the camera is.
    void ShakeCamera(CameraShakeData cameraShakeData);

    // The live instance, or null: a hit in a scene without a camera rig asks for no shake.
    static CameraShake* Live();

    float timeCounterForTests() const { return timeCounter; }

private:
    engine::Task Shake(engine::CancellationToken token);
    float Noise(float seed) const;

    float timeCounter = 0;
    Core::TaskCancellationSource cancellationSource;
};

}  // namespace DefaultNamespace
