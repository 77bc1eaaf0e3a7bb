/*
 * Checks how an escape point is picked for a fleeing enemy: at random among the points with a
 * greater z than the enemy, or among the whole list when no point lies ahead. The fixture builds
 * the service with its points in one creation batch, then draws from it many times and compares
 * the set of results. The service is also looked up through the ServiceLocator, and an empty list
 * has to be logged at load and give null. The last test repeats the empty and filled cases through
 * the real scene loader.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Random.h"
#include "game/core/ServiceLocator.h"
#include "game/player/TargetFleeSelection.h"

using namespace engine;
using DefaultNamespace::IFleeTargetSelection;
using DefaultNamespace::TargetFleeSelection;

namespace {

struct TargetFleeSelectionTest : ::testing::Test {
    World world;
    std::vector<GameObject*> points;

    // Made as a scene load makes it: the list is authored before the component wakes.
    TargetFleeSelection* MakeService(const std::vector<float>& pointZs) {
        // The batch keeps the component from waking until the list is filled; woken earlier, it
        // would find the list empty and report it.
        world.BeginCreationBatch();
        GameObject* holder = world.CreateGameObject("FleePoints");
        auto* service = holder->AddComponent<TargetFleeSelection>();
        for (float z : pointZs) {
            GameObject* p = world.CreateGameObject("Escape", holder);
            p->transform().SetPosition({3, 0, z});
            points.push_back(p);
            service->targetsToFlee.push_back(&p->transform());
        }
        world.EndCreationBatch();
        return service;
    }

    // The choice is random, so the draws are gathered into a set: repeats fall away and what
    // remains is which points can come up. Tests that expect just null get by with 3 or 5 draws.
    std::set<Transform*> Draws(TargetFleeSelection* service, float fromZ, int n = 200) {
        GameObject* enemy = world.CreateGameObject("Enemy");
        enemy->transform().SetPosition({0, 0, fromZ});
        std::set<Transform*> seen;
        for (int i = 0; i < n; ++i) seen.insert(service->GetFleeTarget(enemy->transform()));
        return seen;
    }
};

}  // namespace

TEST_F(TargetFleeSelectionTest, RegistersUnderItsInterfaceWhileItLives) {
    auto* service = MakeService({10});
    EXPECT_EQ(ServiceLocator::GetService<IFleeTargetSelection>(), service);
    // The lookup is repeated one frame after Destroy, when the service must have withdrawn its
    // registration.
    world.Destroy(&service->gameObject());
    world.StepFrames(1);
    EXPECT_EQ(ServiceLocator::GetService<IFleeTargetSelection>(), nullptr);
}

TEST_F(TargetFleeSelectionTest, ChoosesAmongThePointsAheadOfTheFleeingOne) {
    // A fixed seed makes the 200 draws the same on each run, so the test cannot fail by bad luck.
    Random::InitState(7);
    auto* service = MakeService({-20, 15, -5, 30});
    std::set<Transform*> seen = Draws(service, 0);
    // Seen from z = 0, the points at 15 and 30 are ahead while -20 and -5 are behind.
    EXPECT_EQ(seen, (std::set<Transform*>{&points[1]->transform(), &points[3]->transform()}));
}

TEST_F(TargetFleeSelectionTest, WithEveryPointBehindAnyPointWillDo) {
    Random::InitState(7);
    auto* service = MakeService({-20, -10, 5});
    // From z = 40 even the nearest point, at 5, is behind, so the choice falls back to the full
    // list of three.
    std::set<Transform*> seen = Draws(service, 40);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(nullptr), 0u);
}

TEST_F(TargetFleeSelectionTest, PointAtTheSameDepthIsNotAhead) {
    Random::InitState(3);
    auto* service = MakeService({10, 12});
    // The enemy stands at z = 10: the point at 10 is level with it and drops out, which leaves the
    // one at 12.
    std::set<Transform*> seen = Draws(service, 10);
    EXPECT_EQ(seen, std::set<Transform*>{&points[1]->transform()});
}

TEST_F(TargetFleeSelectionTest, EmptyListGivesNoneAndIsReportedWhenTheSceneLoads) {
    LogCapture log;
    auto* service = MakeService({});
    EXPECT_TRUE(log.Contains("targetsToFlee is empty"));
    EXPECT_TRUE(log.Contains("FleePoints"));
    EXPECT_EQ(Draws(service, 0, 5), std::set<Transform*>{nullptr});
}

TEST_F(TargetFleeSelectionTest, RemovedEscapePointIsNeverGiven) {
    Random::InitState(11);
    auto* service = MakeService({10, 20});
    // The service's list is not touched here, so its entry for the destroyed point stays and has
    // to be skipped at the draw. With both points gone the answer is null, as for an empty list.
    world.DestroyImmediate(points[1]);
    std::set<Transform*> seen = Draws(service, 0);
    EXPECT_EQ(seen, std::set<Transform*>{&points[0]->transform()});
    world.DestroyImmediate(points[0]);
    EXPECT_EQ(Draws(service, 0, 3), std::set<Transform*>{nullptr});
}

TEST_F(TargetFleeSelectionTest, FilledListIsNotReported) {
    LogCapture log;
    MakeService({4});
    EXPECT_FALSE(log.Contains("targetsToFlee"));
}

TEST(TargetFleeSelection, LoadedSceneWithoutEscapePointsIsReportedAndItsEnemiesGetNone) {
    const struct {
        const char* name;
        const char* objects;
        bool reported;
    } cases[] = {
        {"empty list", R"([{"id": "flee", "name": "FleePoints", "components": [
                              {"type": "TargetFleeSelection", "targetsToFlee": []}]}])",
         true},
        {"no list at all", R"([{"id": "flee", "name": "FleePoints", "components": [{"type": "TargetFleeSelection"}]}])",
         true},
        {"one point", R"([{"id": "p", "name": "Escape", "position": [0, 0, 9]},
                          {"id": "flee", "name": "FleePoints", "components": [
                              {"type": "TargetFleeSelection", "targetsToFlee": [{"ref": "p"}]}]}])",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        LogCapture log;
        LoadResult r = SceneLoader(world).LoadSceneText(std::string(R"({"objects": )") + c.objects + "}",
                                                        "content/scenes/Level_1.json");
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(log.Contains("targetsToFlee is empty"), c.reported);
        auto* service = ServiceLocator::GetService<IFleeTargetSelection>();
        ASSERT_NE(service, nullptr);
        GameObject* enemy = world.CreateGameObject("Enemy");
        // The enemy stays where it was created and the single point lies at z = 9, so a target is
        // expected in exactly the case that logs no report.
        EXPECT_EQ(service->GetFleeTarget(enemy->transform()) == nullptr, c.reported);
    }
}
