#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/TaskCancellationSource.h"
#include "game/player/JoystickSelection.h"

namespace BonusLevel {

class ChickenBL;

// The farmer of the chicken chase: runs with the stick, turns toward its motion, and catches. A
// catch holds him for two seconds and grabs the nearest chicken within reach, which he carries
// until he walks into the coop.
class PlayerBL : public engine::Behaviour {
    PB_COMPONENT(PlayerBL)
public:
    engine::LayerMask layerMask;  // where chickens are looked for
    engine::Ref<JoystickSelection> leftJoystick;
    engine::Ref<engine::Transform> cameraTransform;
    float movementVelocity = 5;
    float rotationVelocity = 5;
    bool waitFullRotation = false;
    float grabRadius = 0.25f;
    engine::Ref<engine::GameObject> chickenGrabbed;  // the chicken shown in his arms
    engine::Ref<engine::GameObject> confetti;
    float minAngleToMove = 5;
    bool allowToMoveOnRotation = true;

    static constexpr float kCatchHold = 2.0f;

    // Each catch as it is pressed: the chicken found, or none for a miss.
    engine::Event<ChickenBL*> OnCatch;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    // The hold of the level's start and end. Holding cancels a catch still holding him, so its
    // release never frees a character the level has stopped; a catch is refused while held.
    void StopPlayer(bool stop);
    void PlayerWon();
    void InnerCatch();
    void Catch_Animation();
    // Hands the carried chicken over (to the coop) and empties his arms; none when empty-handed.
    ChickenBL* GetChicken();

    bool stopPlayer() const { return stopPlayer_; }
    bool heldByLevel() const { return heldByLevel_; }
    bool isCarrying() const { return static_cast<bool>(lastChickenGrabbed); }
    ChickenBL* carriedChicken() const { return lastChickenGrabbed.Get(); }
    const engine::Vector3& inputAxis() const { return inputAxis_; }

private:
    engine::Task CatchRoutine();
    void Hold(bool stop);

    bool stopPlayer_ = false;
    bool heldByLevel_ = false;
    engine::Vector3 finalVelocity_{0, 0, 0};
    engine::Ref<engine::Rigidbody> rigidBody;
    engine::Ref<engine::Animator> animator;
    engine::Vector3 inputAxis_{0, 0, 0};
    Core::TaskCancellationSource cancellationSource;
    bool wasAbleToCatch = false;
    engine::Ref<ChickenBL> lastChickenGrabbed;
};

}  // namespace BonusLevel
