/*
 * Checks a service that hands out shared wait objects, one for each number of seconds, with
 * separate caches for scaled and real time. The first tests compare addresses to prove the
 * sharing; the last runs two coroutines on such waits and compares when they resume.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "game/core/CoroutineService.h"

using namespace engine;

namespace {

class Blinker : public Behaviour {
    PB_COMPONENT(Blinker)
public:
    // Both lists hold unscaled time, so the scaled waits can be measured against the real ones.
    std::vector<double> scaledAt, realAt;
    Routine Scaled() {
        for (int i = 0; i < 3; ++i) {
            co_await CoroutineService::WaitForSeconds(0.5f);
            scaledAt.push_back(world().time().unscaledTime);
        }
    }
    Routine Real() {
        for (int i = 0; i < 3; ++i) {
            co_await CoroutineService::WaitForSecondsRealTime(0.5f);
            realAt.push_back(world().time().unscaledTime);
        }
    }
};
PB_REGISTER_COMPONENT(Blinker)

}  // namespace

TEST(CoroutineService, GivesTheSameWaitForTheSameSeconds) {
    const auto& a = CoroutineService::WaitForSeconds(0.5f);
    const auto& b = CoroutineService::WaitForSeconds(0.5f);
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &CoroutineService::WaitForSeconds(0.25f));
    EXPECT_FLOAT_EQ(a.seconds(), 0.5f);
    EXPECT_FALSE(a.realTime());
    EXPECT_EQ(&CoroutineService::WaitForSeconds(0.0f), &CoroutineService::WaitForSeconds(-0.0f));
    // NaN is not equal to itself, so a lookup by plain equality would miss it and add a new entry
    // with each call.
    EXPECT_EQ(&CoroutineService::WaitForSeconds(std::nanf("")), &CoroutineService::WaitForSeconds(std::nanf("")));
}

TEST(CoroutineService, RealTimeWaitsComeFromTheirOwnCache) {
    const auto& scaled = CoroutineService::WaitForSeconds(0.5f);
    const auto& real = CoroutineService::WaitForSecondsRealTime(0.5f);
    EXPECT_NE(&scaled, &real);
    EXPECT_TRUE(real.realTime());
    EXPECT_EQ(&real, &CoroutineService::WaitForSecondsRealTime(0.5f));
}

TEST(CoroutineService, SharedWaitIsReusableAndKeepsItsClock) {
    World world;
    auto* b = world.CreateGameObject("blinker")->AddComponent<Blinker>();
    world.time().timeScale = 0.5f;  // scaled waits take twice as long in real time
    b->StartRoutine(b->Scaled());
    b->StartRoutine(b->Real());
    // At half speed three scaled waits of 0.5 s take 3 s, and up to three frames of lateness make
    // 3.05 s, so 3.2 s lets both routines finish.
    world.RunFor(3.2);
    ASSERT_EQ(b->realAt.size(), 3u);
    ASSERT_EQ(b->scaledAt.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Each wait starts where the previous one resumed, so lateness adds up to a frame per wait.
        EXPECT_NEAR(b->realAt[i], 0.5 * (i + 1), (i + 1) / 60.0 + 1e-6);
        EXPECT_NEAR(b->scaledAt[i], 1.0 * (i + 1), (i + 1) / 60.0 + 1e-6);
    }
}
