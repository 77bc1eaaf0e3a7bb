/*
 * Records the player's z whenever the player's transform changes, turns to the player's side at
 * once, and starts a Seguir routine that jumps to the recorded z after the delay. Frames without a
 * change play the idle clip; the run clip starts as the jump is made. The end check runs with or
 * without a player.
 */
#include "game/props/FollowPlayerWithDelay.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(FollowPlayerWithDelay)

void FollowPlayerWithDelay::Describe(engine::Fields& f) {
    f.Field("player", player);
    f.Field("followSpeed", followSpeed);
    f.Field("delay", delay);
    f.Field("animationController", animationController);
    f.Field("runAnimationName", runAnimationName);
    f.Field("idleAnimationName", idleAnimationName);
    f.Field("destructionPointZ", destructionPointZ);
}

void FollowPlayerWithDelay::OnValidate() { PropCheck::Require(*this, "player", static_cast<bool>(player)); }

void FollowPlayerWithDelay::Start() { targetPosition_ = transform().position(); }

void FollowPlayerWithDelay::PlayClip(const std::string& clip) {
    if (auto* a = animationController.Get()) a->Play(clip);
}

void FollowPlayerWithDelay::Update() {
    if (engine::Transform* p = player.Get()) {
        if (p->hasChanged()) {
            // This figure is the flag's reader: cleared, it reports the player's next move only.
            p->SetHasChanged(false);
            targetPosition_.z = p->position().z;
            // A player at exactly the same x takes the second case, -180.
            float yaw = p->position().x > transform().position().x ? 0.0f : -180.0f;
            transform().SetRotation(engine::Rotation::AngleAxis(yaw, engine::Vec3::Up));
            StartRoutine(Seguir());
        } else {
            PlayClip(idleAnimationName);
        }
    }
    if (transform().position().z >= destructionPointZ) world().Destroy(&gameObject());
}

engine::Routine FollowPlayerWithDelay::Seguir() {
    co_await engine::Seconds(delay);
    engine::Vector3 p = transform().position();
    // targetPosition_.z is read after the wait: with delay 0.5 and moves at 0 and 0.4 s, the
    // routine waking at 0.5 already takes the second move's z. x and y stay the figure's own.
    transform().SetPosition({p.x, p.y, targetPosition_.z});
    PlayClip(runAnimationName);
}
