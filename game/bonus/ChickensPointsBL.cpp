/*
 * Holds the farm's points and chooses among them, for fleeing chickens and for new ones. Awake
 * copies the children of pointParent once, so children added later are not considered. GetNewPoint
 * passes them to PickFleePoint, a free function that the herding puzzle calls too, while
 * GetNewPoint2 ignores the player's position.
 */
#include "game/bonus/ChickensPointsBL.h"

#include <algorithm>

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"

namespace BonusLevel {

PB_REGISTER_COMPONENT(ChickensPointsBL)

int PickFleePoint(const std::vector<engine::Transform*>& points, const engine::Vector3& from, float minDistance) {
    struct Candidate {
        int index;
        float distance;
    };
    std::vector<Candidate> far;
    int farthest = -1;
    // Below any real distance, so even a point right at the player can become the fallback.
    float farthestDistance = -1;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (!points[i]) continue;
        float d = engine::Vec3::HorizontalDistance(points[i]->position(), from);
        if (d > minDistance) far.push_back({i, d});
        if (d > farthestDistance) {
            farthestDistance = d;
            farthest = i;
        }
    }
    if (far.empty()) return farthest;
    std::stable_sort(far.begin(), far.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    // The upper bound of the integer Range is exclusive. With distances 3, 7, 12, 9 and a minimum
    // of 6, the sorted candidates are 7, 9, 12, and the result is index 1 or 3.
    const int choices = std::min<int>(2, static_cast<int>(far.size()));
    return far[engine::Random::Range(0, choices)].index;
}

void ChickensPointsBL::Describe(engine::Fields& f) {
    f.Field("pointParent", pointParent);
    f.Field("player", player);
}

void ChickensPointsBL::Awake() {
    points_.clear();
    if (engine::Transform* parent = pointParent.Get())
        for (engine::Transform* child : parent->children()) points_.emplace_back(child);
    pointsLength = static_cast<int>(points_.size());
}

engine::Transform* ChickensPointsBL::GetNewPoint() const {
    std::vector<engine::Transform*> live;
    // Empty entries are kept as null so that the returned index fits both lists.
    for (const auto& p : points_) live.push_back(p.Get());
    const engine::Vector3 from = player ? player->position() : engine::Vector3(0, 0, 0);
    const int i = PickFleePoint(live, from, kMinFleeDistance);
    return i >= 0 ? live[i] : nullptr;
}

engine::Transform* ChickensPointsBL::GetNewPoint2() const {
    if (pointsLength == 0) return nullptr;
    // The exclusive bound leaves out the last child: 5 points give an index from 0 to 3.
    return points_[engine::Random::Range(0, pointsLength - 1)].Get();
}

}  // namespace BonusLevel
