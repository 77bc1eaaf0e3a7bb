/*
 * Compares the follower with the player on the ground plane each frame, eases toward a spot
 * maxDistance short of the player, and turns to face them. The roll check blocks the move but not
 * the turn. A missing player ends the update early.
 */
#include "game/props/FollowPlayer.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(FollowPlayer)

void FollowPlayer::Describe(engine::Fields& f) {
    f.Field("playerTransform", playerTransform);
    f.Field("followSpeed", followSpeed);
    f.Field("rotationSpeed", rotationSpeed);
    f.Field("maxDistance", maxDistance);
}

void FollowPlayer::OnValidate() { PropCheck::Require(*this, "playerTransform", static_cast<bool>(playerTransform)); }

bool FollowPlayer::PlayerRolls(const engine::Transform& player) const {
    auto* animator = player.gameObject().GetComponent<engine::Animator>();
    return animator && animator->GetCurrentStateInfo(0).IsName(kRollState);
}

void FollowPlayer::Update() {
    engine::Transform* player = playerTransform.Get();
    if (!player) {
        // Said once, not every frame: the scene fault does not change from frame to frame.
        if (!reportedMissing_) engine::Log::Error("Player transform not assigned in the inspector!");
        reportedMissing_ = true;
        return;
    }
    // Armed again once a player is found, so a later loss is reported too.
    reportedMissing_ = false;
    engine::Transform& t = transform();
    float dt = world().time().deltaTime;
    engine::Vector3 p = player->position();
    engine::Vector3 s = t.position();
    // Height is dropped, so the follower does not tilt toward a player above or below it.
    engine::Vector3 d{p.x - s.x, 0, p.z - s.z};
    float length = glm::length(d);
    engine::Vector3 u = engine::Vec3::Normalized(d);
    if (!PlayerRolls(*player) && length > maxDistance) {
        // With the follower at x = 0, the player at x = 25 and maxDistance 10, the target is x =
        // 15; at followSpeed 5 and dt 0.02 the Lerp covers a tenth, so it moves to 1.5 and slows
        // as the gap closes.
        engine::Vector3 target{p.x - u.x * maxDistance, s.y, p.z - u.z * maxDistance};
        t.SetPosition(engine::Vec3::Lerp(s, target, engine::Mathf::Clamp01(followSpeed * dt)));
    }
    // Directly above or below the player u is zero and gives no direction to look in.
    if (glm::length(u) > 0)
        t.SetRotation(engine::Rotation::Slerp(t.rotation(), engine::Rotation::LookRotation(u), rotationSpeed * dt));
}
