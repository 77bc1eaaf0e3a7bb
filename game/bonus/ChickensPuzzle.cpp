/*
 * Keeps count of how many chickens belong to each pen and pays a reward once the whole flock
 * shares one. Awake assigns every chicken to its nearest pen and gives it a link back to the
 * puzzle. GetNewPoint then picks a flight goal, moves the membership and starts SolvedTest, which
 * checks the counts and creates the coin after a pause. Membership changes when the goal is
 * chosen, not when the chicken gets there.
 */
#include "game/bonus/ChickensPuzzle.h"

#include <limits>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"
#include "game/bonus/Chicken.h"
#include "game/bonus/ChickensPointsBL.h"

PB_REGISTER_COMPONENT(ChickensPuzzle)

void ChickensPuzzle::Describe(engine::Fields& f) {
    f.Field("pointParent", pointParent);
    f.Field("chickensParent", chickensParent);
    f.Field("player", player);
    f.Field("bitCoin", bitCoin);
    f.Field("bitCoinWinSource", bitCoinWinSource);
}

int ChickensPuzzle::IndexOf(const engine::Transform* point) const {
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        if (points[i].Get() == point) return i;
    return -1;
}

int ChickensPuzzle::CountAt(int pointIndex) const {
    for (const auto& [index, count] : pointsChickenAccum_)
        if (index == pointIndex) return count;
    return 0;
}

// A pen gets its entry with its first chicken, and the entry stays when the count falls back to 0.
// This keeps the list in the order in which pens were first used.
void ChickensPuzzle::AddTo(int pointIndex, int delta) {
    for (auto& [index, count] : pointsChickenAccum_)
        if (index == pointIndex) {
            count += delta;
            return;
        }
    pointsChickenAccum_.emplace_back(pointIndex, delta);
}

void ChickensPuzzle::Awake() {
    pointsChickenAccum_.clear();
    points.clear();
    chickens.clear();
    if (engine::Transform* parent = pointParent.Get())
        for (engine::Transform* child : parent->children()) points.emplace_back(child);
    pointsLength = static_cast<int>(points.size());
    engine::Transform* flock = chickensParent.Get();
    chichensLength = flock ? flock->childCount() : 0;
    for (int i = 0; i < chichensLength; ++i) {
        Chicken* chicken = flock->GetChild(i)->gameObject().GetComponent<Chicken>();
        // Added even when null, so the list stays in step with the children of the flock.
        chickens.emplace_back(chicken);
        if (!chicken) continue;
        // The nearest pen (the first in child order on ties) is the one it starts in.
        int nearest = -1;
        float best = std::numeric_limits<float>::infinity();
        for (int k = 0; k < pointsLength; ++k) {
            float d = engine::Vec3::HorizontalDistance(points[k]->position(), chicken->transform().position());
            if (d < best) {
                best = d;
                nearest = k;
            }
        }
        // Only the counts are set up here. The test for a solved puzzle runs from GetNewPoint, so
        // a flock that starts out in one pen earns nothing until a chicken moves.
        if (nearest >= 0) AddTo(nearest, 1);
        chicken->InstallPuzzle(this, nearest >= 0 ? points[nearest].Get() : nullptr, player.Get());
    }
}

void ChickensPuzzle::Update() {
    if (world().input().GetKeyDown("u"))
        if (auto* jingle = bitCoinWinSource.Get()) jingle->Play();
}

engine::Transform* ChickensPuzzle::GetNewPoint(engine::Transform* lastPoint) {
    std::vector<engine::Transform*> live;
    for (const auto& p : points) live.push_back(p.Get());
    const engine::Vector3 from = player ? player->position() : engine::Vector3(0, 0, 0);
    const int chosen = BonusLevel::PickFleePoint(live, from, kMinFleeDistance);
    if (chosen < 0) return nullptr;
    // A lastPoint that is not among the pens has nothing to give back, so only the new pen
    // changes. If the chosen pen is the old one, -1 and +1 cancel out, and the test runs after
    // both.
    if (int last = IndexOf(lastPoint); last >= 0) AddTo(last, -1);
    AddTo(chosen, 1);
    SolvedTest().Forget();
    return live[chosen];
}

engine::Task ChickensPuzzle::SolvedTest() {
    if (eventFinished_) co_return;
    int gathering = -1;
    // With 3 chickens, 2 in one pen and 1 in another, the move of the single one makes the counts
    // 3 and 0, and the first pen wins.
    for (const auto& [index, count] : pointsChickenAccum_)
        if (count >= chichensLength) {
            gathering = index;
            break;
        }
    // Set before the wait, so moves during the 1200 ms find the puzzle finished and cannot start a
    // second reward.
    eventFinished_ = gathering >= 0;
    if (!eventFinished_) co_return;
    // Owned by the puzzle: leaving the scene in the meantime drops the reward with it.
    co_await engine::DelayReal(kRewardDelayMs);
    if (gathering < pointsLength && bitCoin)
        if (engine::Transform* pen = points[gathering].Get())
            engine::Instantiate(world(), bitCoin, pen->position() + engine::Vector3(0, kCoinHeight, 0),
                                engine::Rotation::Identity());
    if (auto* jingle = bitCoinWinSource.Get()) jingle->Play();
}
