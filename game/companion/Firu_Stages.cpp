/*
 * Moves a decorative dog round its points by setting its position directly, with no navigation or
 * physics. Start launches one endless routine that plays a random idle clip, waits, then hands
 * over to MoveTo and resumes when the walk is done.
 */
#include "game/companion/Firu_Stages.h"

#include <algorithm>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"

PB_REGISTER_COMPONENT(Firu_Stages)

namespace {
constexpr float kMinSpeed = 0.01f;
}

void Firu_Stages::Describe(engine::Fields& f) {
    f.Field("movePoints", movePoints);
    f.Field("timeBetweenMoves", timeBetweenMoves);
    f.Field("moveSpeed", moveSpeed);
    f.Field("idleAnimations", idleAnimations);
}

void Firu_Stages::OnValidate() {
    // A dog that cannot walk would take forever (or NaN seconds) to reach a point.
    if (!(moveSpeed >= kMinSpeed)) moveSpeed = kMinSpeed;
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(timeBetweenMoves >= 0)) timeBetweenMoves = 0;
}

void Firu_Stages::Start() { StartRoutine(StagesRoutine()); }

engine::Routine Firu_Stages::StagesRoutine() {
    if (movePoints.empty())
        engine::Log::Warning("Firu_Stages '" + gameObject().name() + "': movePoints is empty, the dog only idles");
    for (;;) {
        if (!idleAnimations.empty()) {
            int i = engine::Random::Range(0, static_cast<int>(idleAnimations.size()));
            if (auto* clip = idleAnimations[i].Get()) clip->Play();
        }
        // With no points to walk to, this is the loop's only suspension.
        co_await engine::Seconds(timeBetweenMoves);
        if (movePoints.empty()) continue;
        // The index advances before use, so with 3 points the dog visits 1, 2, 0, and the first
        // point comes last.
        currentMovePointIndex_ = (currentMovePointIndex_ + 1) % static_cast<int>(movePoints.size());
        engine::Transform* point = movePoints[currentMovePointIndex_].Get();
        if (!point) continue;
        co_await MoveTo(point->position());
    }
}

engine::Routine Firu_Stages::MoveTo(engine::Vector3 targetPosition) {
    isMoving_ = true;
    const engine::Vector3 startPosition = transform().position();
    // The duration is fixed at the start: 6 units at 2 per second take 3 s. The lower bound covers
    // a speed changed after validation.
    const double journeyTime = engine::Vec3::Distance(startPosition, targetPosition) / std::max(moveSpeed, kMinSpeed);
    const double startTime = engine::Time::time();
    // When the dog already stands on the point, journeyTime is 0 and the loop is skipped, so the
    // division by it is not reached.
    while (engine::Time::time() < startTime + journeyTime) {
        float t = static_cast<float>((engine::Time::time() - startTime) / journeyTime);
        transform().SetPosition(engine::Vec3::Lerp(startPosition, targetPosition, t));
        co_await engine::NextFrame();
    }
    // The loop ends before t reaches 1, so the exact end is set here.
    transform().SetPosition(targetPosition);
    isMoving_ = false;
}
