#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/math/Random.h"
#include "game/bonus/ChickensPointsBL.h"
#include "tests/game/bonus/ChaseTestScene.h"

using engine::Vector3;

namespace ChaseTest {

class ChickensPointsBLTest : public ChaseScene {
protected:
    // How often each point index comes out of `draws` flight choices.
    std::map<int, int> Choices(int draws) {
        std::map<int, int> seen;
        for (int i = 0; i < draws; ++i) {
            engine::Transform* p = points->GetNewPoint();
            int index = -1;
            for (int k = 0; k < static_cast<int>(points->points().size()); ++k)
                if (points->points()[k].Get() == p) index = k;
            ++seen[index];
        }
        return seen;
    }
};

TEST_F(ChickensPointsBLTest, FlightGoesToOneOfTheTwoNearestPointsBeyondSixMetres) {
    struct Case {
        const char* what;
        std::vector<Vector3> at;
        std::set<int> allowed;
    };
    const std::vector<Case> cases = {
        // 3 m (too close), 7 m, 9 m, 20 m: the 7 and the 9.
        {"two of three far", {Vector3(3, 0, 0), Vector3(0, 0, 9), Vector3(-7, 0, 0), Vector3(0, 0, -20)}, {1, 2}},
        // Only one beyond 6 m: always that one.
        {"one far", {Vector3(2, 0, 0), Vector3(0, 0, 6), Vector3(-12, 0, 0)}, {2}},
        // None beyond 6 m: the farthest (a mend; a random pick of nothing has no answer).
        {"none far", {Vector3(2, 0, 0), Vector3(0, 0, 5), Vector3(-1, 0, 0)}, {1}},
        // The height does not count.
        {"horizontal", {Vector3(1, 30, 0), Vector3(8, 0, 0)}, {1}},
    };
    MakeFarmer(Vector3(0, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (auto* old = world.Find("Puntos")) world.DestroyImmediate(old);
        MakePoints(c.at);
        std::map<int, int> seen = Choices(200);
        std::set<int> got;
        for (auto [k, n] : seen) got.insert(k);
        EXPECT_EQ(got, c.allowed);
        for (auto [k, n] : seen) EXPECT_GT(n, 200 / static_cast<int>(c.allowed.size()) / 2) << k;
    }
}

TEST_F(ChickensPointsBLTest, NoPointsGiveNoFlightAndNoStart) {
    MakeFarmer(Vector3(0, 0, 0));
    MakePoints({});
    EXPECT_EQ(points->GetNewPoint(), nullptr);
    EXPECT_EQ(points->GetNewPoint2(), nullptr);
}

TEST_F(ChickensPointsBLTest, NewChickensNeverStartAtTheLastPoint) {
    MakeFarmer(Vector3(0, 0, 0));
    MakePoints({Vector3(10, 0, 0), Vector3(0, 0, 10), Vector3(-10, 0, 0)});
    std::set<engine::Transform*> seen;
    for (int i = 0; i < 200; ++i) seen.insert(points->GetNewPoint2());
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen.count(points->points()[2].Get()));
    // With a single point, that one.
    world.DestroyImmediate(world.Find("Puntos"));
    MakePoints({Vector3(10, 0, 0)});
    EXPECT_EQ(points->GetNewPoint2(), points->points()[0].Get());
}

}  // namespace ChaseTest
