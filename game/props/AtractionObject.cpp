/*
 * Moves the object at constant speed while the player is near enough. Start looks up the player
 * once by tag; Update measures the distance each frame and stops following when it is too great.
 */
#include "game/props/AtractionObject.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Vec3.h"

PB_REGISTER_COMPONENT(AtractionObject)

void AtractionObject::Describe(engine::Fields& f) {
    f.Field("playerTag", playerTag);
    f.Field("detectionDistance", detectionDistance);
    f.Field("moveSpeed", moveSpeed);
}

void AtractionObject::Start() {
    if (engine::GameObject* p = world().FindWithTag(playerTag)) playerTransform_ = &p->transform();
}

void AtractionObject::Update() {
    engine::Transform* player = playerTransform_.Get();
    if (!player || engine::Vec3::Distance(transform().position(), player->position()) > detectionDistance) {
        isFollowing_ = false;
        return;
    }
    isFollowing_ = true;
    // Normalizing makes the step independent of the distance: speed 5 over 0.02 s gives 0.1 units.
    engine::Vector3 direction = engine::Vec3::Normalized(player->position() - transform().position());
    transform().Translate(direction * moveSpeed * world().time().deltaTime, true);
}
