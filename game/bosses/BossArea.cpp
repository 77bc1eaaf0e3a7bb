/*
 * Turns the player's first entry into the trigger into a sequence of nested tasks, with
 * InitBossArea awaiting each stage in turn. TakeCameraToPlace stores the camera's pose and
 * TakeCameraToOriginalPos flies back to it, so the first must run before the second. The waits
 * share one cancellation source, created on entry and destroyed with the component. The player's
 * hold and the camera's pause are undone at the end, while the block stays on and the trigger
 * stays off.
 */
#include "game/bosses/BossArea.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BossArea)

void BossArea::Describe(engine::Fields& f) {
    f.Field("siteBlock", siteBlock);
    f.Field("siteTrigger", siteTrigger);
    f.Field("player", player);
    f.Field("bossLevel1", bossLevel1);
    f.Field("enemiesDieArea", enemiesDieArea);
    f.Field("bossAnimation", bossAnimation);
    f.Field("jumpAnimations", jumpAnimations);
    f.Field("clips", clips);
    f.Field("escapeVelocity", escapeVelocity);
    f.Field("cameraPlace", cameraPlace);
    f.Field("cameraFollow", cameraFollow);
    f.Field("timeToTeleportCamera", timeToTeleportCamera);
}

void BossArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Two of the player's colliders can come in within one step: the sequence starts once.
    if (started_) return;
    started_ = true;
    // The source has to exist before the sequence starts, because the waits inside take their
    // token from it.
    cancellationSource.CreateCancellationSource();
    InitBossArea().Forget();
}

void BossArea::OnDestroy() { cancellationSource.Destroy(); }

engine::Transform* BossArea::Rig() const {
    Script::CameraFollow* follow = cameraFollow.Get();
    return follow ? &follow->transform() : nullptr;
}

engine::Task BossArea::InitBossArea() {
    if (auto* area = enemiesDieArea.Get()) area->KillAllEnemies();
    if (auto* block = siteBlock.Get()) block->SetEnabled(true);
    if (auto* trigger = siteTrigger.Get()) trigger->SetEnabled(false);
    if (auto* p = player.Get()) p->StopPlayer(true);
    // MoveCamera writes the transform that carries this CameraFollow, so its updating stays off
    // until the camera is back.
    if (auto* follow = cameraFollow.Get()) follow->allowToUpdate = false;

    engine::Task toPlace = TakeCameraToPlace();
    co_await toPlace;
    // Choosing the plain pause also leaves out the figure's run and its removal, which happen only
    // inside BossCinematic.
    if (jumpAnimations) {
        co_await engine::Delay(kPlainPauseSeconds, cancellationSource);
    } else {
        engine::Task cinematic = BossCinematic();
        co_await cinematic;
    }
    engine::Task back = TakeCameraToOriginalPos();
    co_await back;

    if (auto* p = player.Get()) p->StopPlayer(false);
    if (auto* follow = cameraFollow.Get()) follow->allowToUpdate = true;
    if (auto* boss = bossLevel1.Get())
        if (auto* trigger = boss->detectionTrigger.Get()) trigger->ChangeRange(kArenaRange);
    finished_ = true;
}

engine::Task BossArea::MoveCamera(engine::Vector3 goalPosition, engine::Quaternion goalRotation) {
    engine::Transform* rig = Rig();
    if (!rig) co_return;
    // The raw pointer is good only until the first yield; after that the rig is reached through
    // the Ref, and a rig that is gone just skips its steps.
    engine::Ref<engine::Transform> rigRef(rig);
    const engine::Vector3 startPosition = rig->position();
    const engine::Quaternion startRotation = rig->rotation();
    float t = 0;
    while (t < timeToTeleportCamera) {
        // Adding the frame first means the camera already moves in the first frame. With a
        // duration of 2, a t of 0.5 gives s = 0.25, and the last step runs with s at 1 or slightly
        // above.
        t += world().time().deltaTime;
        float s = timeToTeleportCamera > 0 ? t / timeToTeleportCamera : 1;
        if (engine::Transform* r = rigRef.Get()) {
            r->SetPosition(engine::Vec3::Lerp(startPosition, goalPosition, s));
            r->SetRotation(engine::Rotation::Slerp(startRotation, goalRotation, s));
        }
        co_await engine::Yield(cancellationSource);
    }
    // A duration of zero or less never enters the loop, so the rig is put on the goal in one step
    // without a wait.
    if (!(timeToTeleportCamera > 0))
        if (engine::Transform* r = rigRef.Get()) {
            r->SetPosition(goalPosition);
            r->SetRotation(goalRotation);
        }
}

engine::Task BossArea::TakeCameraToPlace() {
    engine::Transform* rig = Rig();
    engine::Transform* place = cameraPlace.Get();
    if (!rig) co_return;
    // The pose is saved before the check for a viewpoint, because the return move reads it either
    // way. Without a viewpoint the way back starts and ends at this same pose.
    cameraFollowOriginalPos = rig->position();
    cameraFollowOriginalRot = rig->rotation();
    if (!place) co_return;
    engine::Task move = MoveCamera(place->position(), place->rotation());
    co_await move;
}

engine::Task BossArea::TakeCameraToOriginalPos() {
    engine::Task move = MoveCamera(cameraFollowOriginalPos, cameraFollowOriginalRot);
    co_await move;
}

engine::Task BossArea::BossCinematic() {
    engine::Animator* animator = bossAnimation.Get();
    if (animator) animator->Play("Smoke");
    // The smoke is given the summed length of the clips: clips of 1.5 and 2 seconds make a wait of
    // 3.5. Empty slots add nothing.
    float wait = 0;
    for (const auto& clip : clips)
        if (clip) wait += clip->length();
    co_await engine::Delay(wait, cancellationSource);
    // Fetched again because the animator may have been destroyed during the delay.
    animator = bossAnimation.Get();
    if (!animator) co_return;
    animator->Play("Run");
    // The run moves, turns and finally destroys the animator's parent, not the animator's own
    // object; without a parent there is no run.
    engine::Transform* figureTransform = animator->transform().parent();
    if (!figureTransform) co_return;
    engine::Ref<engine::Transform> figure(figureTransform);
    const engine::Quaternion r0 = figure->rotation();
    const engine::Quaternion away = engine::Rotation::Euler(0, kRunYaw, 0);
    float t = 0;
    while (t < kRunSeconds) {
        float dt = world().time().deltaTime;
        t += dt;
        if (engine::Transform* f = figure.Get()) {
            // The step uses the heading left by the previous frame, since the rotation is written
            // after it. The turn from r0 to kRunYaw takes the first 0.1 seconds, so nearly the
            // whole run is straight: at the default speed of 5, about 15 units in 3 seconds.
            f->SetPosition(f->position() + f->forward() * escapeVelocity * dt);
            f->SetRotation(t < kTurnSeconds ? engine::Rotation::Slerp(r0, away, t / kTurnSeconds) : away);
        }
        co_await engine::Yield(cancellationSource);
    }
    if (engine::Transform* f = figure.Get()) world().Destroy(&f->gameObject());
}

}  // namespace DefaultNamespace
