#pragma once

#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/routines/Task.h"
#include "game/bosses/BossBase.h"
#include "game/core/TaskCancellationSource.h"
#include "game/enemies/EnemiesDieArea.h"
#include "game/player/CameraFollow.h"
#include "game/player/Player.h"

namespace DefaultNamespace {

// The entrance of the boss arena. The player walking in clears the zone's ordinary enemies, closes
// the arena behind them, holds them while the camera flies to a viewpoint for a short cinematic (or
// a plain pause) and back, then lets them go and gives the boss a sight of the whole arena. It
// happens once.
class BossArea : public engine::Behaviour {
    PB_COMPONENT(BossArea)
public:
    static constexpr float kArenaRange = 500;
    static constexpr float kPlainPauseSeconds = 2;
    static constexpr float kRunSeconds = 3;
    static constexpr float kTurnSeconds = 0.1f;
    static constexpr float kRunYaw = 330;

    engine::Ref<engine::BoxCollider> siteBlock;
    engine::Ref<engine::BoxCollider> siteTrigger;
    engine::Ref<Script::Player> player;
    engine::Ref<BossBase> bossLevel1;
    engine::Ref<EnemiesDieArea> enemiesDieArea;
    engine::Ref<engine::Animator> bossAnimation;
    bool jumpAnimations = false;
    std::vector<std::shared_ptr<engine::AnimationClip>> clips;
    float escapeVelocity = 5;
    engine::Ref<engine::Transform> cameraPlace;
    engine::Ref<Script::CameraFollow> cameraFollow;
    float timeToTeleportCamera = 2;

    void Describe(engine::Fields& f) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    bool started() const { return started_; }
    bool finished() const { return finished_; }

private:
    engine::Task InitBossArea();
    engine::Task TakeCameraToPlace();
    engine::Task BossCinematic();
    engine::Task TakeCameraToOriginalPos();
    // One camera move of timeToTeleportCamera seconds from the rig's pose to the goal.
    engine::Task MoveCamera(engine::Vector3 goalPosition, engine::Quaternion goalRotation);
    engine::Transform* Rig() const;

    engine::Quaternion cameraFollowOriginalRot{1, 0, 0, 0};
    engine::Vector3 cameraFollowOriginalPos{0, 0, 0};
    Core::TaskCancellationSource cancellationSource;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace DefaultNamespace
