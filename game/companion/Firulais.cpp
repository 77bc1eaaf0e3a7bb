#include "game/companion/Firulais.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(Firulais)

using engine::Vec3;
using engine::Vector3;

namespace {
constexpr float kNearMin = 5, kNearMax = 8;
constexpr float kFarMin = 9, kFarMax = 12;
constexpr float kTooFar = 30;
constexpr float kHeightTolerance = 0.1f;
constexpr float kArrivalDistance = 2;
constexpr float kPathEndSlack = 0.3f;
constexpr float kPeeSeconds = 1, kAfterDropSeconds = 2, kLeaveSeconds = 4;
constexpr float kLeaveOffset = 10;

// A random direction on the ground; zero in the rare case the draw has no horizontal part.
Vector3 RandomHorizontalDirection() { return Vec3::Normalized(Vec3::Horizontal(engine::Random::InsideUnitSphere())); }

engine::Vector2 BoundedRange(engine::Vector2 range) {
    range.x = std::clamp(range.x, 5.0f, 50.0f);
    range.y = std::clamp(range.y, 5.0f, 50.0f);
    if (range.y < range.x) std::swap(range.x, range.y);
    return range;
}
}  // namespace

void Firulais::Describe(engine::Fields& f) {
    f.Field("navigationAgent", navigationAgent);
    f.Field("player", player);
    f.Field("dogModel", dogModel);
    f.Field("animator", animator);
    f.Field("pickupsCollection", pickupsCollection);
    f.Field("randomTimeToAppearFirstTime", randomTimeToAppearFirstTime);
    f.Field("randomTimeToAppear", randomTimeToAppear);
    f.Field("audioSource", audioSource);
    f.Method("CallDog", &Firulais::CallDog);
}

void Firulais::OnValidate() {
    // The editor's sliders keep both ranges within 5..50 s.
    randomTimeToAppearFirstTime = BoundedRange(randomTimeToAppearFirstTime);
    randomTimeToAppear = BoundedRange(randomTimeToAppear);
}

void Firulais::Start() { StartRoutine(VisitRoutine()); }

void Firulais::PlayState(const char* state) {
    if (auto* a = animator.Get()) a->Play(state);
}

void Firulais::SetDestination(const Vector3& point) {
    if (auto* agent = navigationAgent.Get()) agent->SetDestination(point);
}

void Firulais::WarpNear(const Vector3& base, float minDistance, float maxDistance) {
    Vector3 d = RandomHorizontalDirection();
    float r = engine::Random::Range(minDistance, maxDistance);
    if (auto* agent = navigationAgent.Get()) agent->Warp(base + d * r);
}

bool Firulais::AtPlayerHeight() const {
    const engine::Transform* p = player.Get();
    const engine::NavMeshAgent* agent = navigationAgent.Get();
    return p && agent && std::abs(agent->transform().position().y - p->position().y) <= kHeightTolerance;
}

bool Firulais::Arrived() const {
    const engine::NavMeshAgent* agent = navigationAgent.Get();
    if (!agent) return true;
    if (Vec3::HorizontalDistance(playerPosition_, transform().position()) < kArrivalDistance) return true;
    // The spot may be out of the mesh's reach (a prop, a ledge): the end of the path is as near as
    // the dog can get.
    if (agent->hasPath() && agent->remainingDistance() <= kPathEndSlack) return true;
    return engine::Time::time() - runStarted_ >= kRunTimeout;
}

engine::Routine Firulais::VisitRoutine() {
    if (auto* model = dogModel.Get()) model->SetActive(false);
    co_await engine::Seconds(engine::Random::Range(randomTimeToAppearFirstTime.x, randomTimeToAppearFirstTime.y));
    // The first visit begins in the frame the first wait ends.
    randomTimeToAppearValue_ = 0;
    currentTimeToAppear = 0;

    for (;;) {
        phase_ = Phase::Hidden;
        for (;;) {
            currentTimeToAppear += engine::Time::deltaTime();
            if (randomTimeToAppearValue_ <= currentTimeToAppear) break;
            co_await engine::NextFrame();
        }

        currentTimeToAppear = 0;
        randomTimeToAppearValue_ = engine::Random::Range(randomTimeToAppear.x, randomTimeToAppear.y);
        if (!player || !navigationAgent) {
            engine::Log::Warning("Firulais '" + gameObject().name() + "': no player or navigation agent, no visit");
            co_await engine::NextFrame();
            continue;
        }
        playerPosition_ = player->position();

        phase_ = Phase::Placing;
        bool placed = false;
        for (int tries = 0; tries < kPlacementTries && !placed; ++tries) {
            WarpNear(playerPosition_, kNearMin, kNearMax);
            co_await engine::NextFrame();
            placed = AtPlayerHeight();
        }
        if (!placed) {
            // No ground at the character's height around it (it stands on a roof, a ledge): this
            // visit is skipped and the next one tried a pause later.
            co_await engine::NextFrame();
            continue;
        }

        if (auto* model = dogModel.Get()) model->SetActive(true);
        phase_ = Phase::Waiting;
        OnFirulaisAppears.Invoke();
        while (!wasDogCalled) co_await engine::NextFrame();

        if (player && Vec3::HorizontalDistance(transform().position(), player->position()) > kTooFar) {
            phase_ = Phase::Placing;
            bool near = false;
            for (int tries = 0; tries < kPlacementTries && !near && player; ++tries) {
                WarpNear(player->position(), kFarMin, kFarMax);
                co_await engine::NextFrame();
                near = AtPlayerHeight();
            }
            // Without a closer spot the dog runs from where it stands.
        }

        phase_ = Phase::Running;
        if (player) playerPosition_ = player->position();
        wasDogCalled = false;
        SetDestination(playerPosition_);
        PlayState("Firulais_Walk");
        runStarted_ = engine::Time::time();
        // The dog runs to where the character stood at the call, not after the character.
        while (!Arrived()) co_await engine::NextFrame();

        phase_ = Phase::Dropping;
        if (auto* bark = audioSource.Get()) bark->Play();
        SetDestination(transform().position());
        PlayState("Firulais_Pee");
        co_await engine::Seconds(kPeeSeconds);
        DropGifts();
        co_await engine::Seconds(kAfterDropSeconds);

        phase_ = Phase::Leaving;
        // Off toward the camera side, at the character's own height so the point lies on the mesh.
        Vector3 away = player ? player->position() : transform().position();
        SetDestination(away + Vector3(kLeaveOffset, 0, 0));
        PlayState("Firulais_Walk");
        co_await engine::Seconds(kLeaveSeconds);

        PlayState("Firulais_Gasp");
        SetDestination(transform().position());
        if (auto* model = dogModel.Get()) model->SetActive(false);
        phase_ = Phase::Hidden;
        co_await engine::NextFrame();
    }
}

void Firulais::DropGifts() {
    if (!pickupsCollection) return;
    const Vector3 at = transform().position();
    for (const engine::TemplateRef& gift : pickupsCollection->objectsData) {
        Vector3 d = RandomHorizontalDirection();
        float r = engine::Random::Range(0.1f, 1.0f);
        if (gift) engine::Instantiate(world(), gift, at + d * r, engine::Rotation::Identity());
    }
}

}  // namespace DefaultNamespace
