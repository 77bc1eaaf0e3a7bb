/*
 * Checks how the player's current target is chosen by a sphere sweep that repeats at a set
 * interval of scaled time. The fixture gives the player a sweep and records the change events with
 * their times; the tests then move, add or destroy targets and step frames. A sweep that finds a
 * different target sends one event with the old and new records, and the targets count how often
 * they were selected and unselected. Most checks need enough frames for the next sweep to come
 * round, since a moved object is not noticed before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "game/player/TargetSelection.h"
#include "game/SweepTestScene.h"

using namespace engine;
using DefaultNamespace::TargetData;
using DefaultNamespace::TargetSelection;
using sweeptest::TargetDouble;
using sweeptest::MakeTarget;

namespace {

// One OnTargetChange event as it arrived, stamped with the world time.
struct Change {
    TargetData oldTarget;
    TargetData newTarget;
    double time;
};

struct TargetSelectionTest : ::testing::Test {
    World world;
    GameObject* player = world.CreateGameObject("Player");
    TargetSelection* selection = nullptr;
    std::vector<Change> changes;

    // Tests call this first, as the selection stays null until then. The handler is added before a
    // frame is stepped, so the event of the first sweep is recorded too.
    void MakeSelection(float refreshEvery = 0.1f) {
        selection = player->AddComponent<TargetSelection>();
        selection->colliderRay = sweeptest::CharacterSweep(player);
        selection->refreshEvery = refreshEvery;
        selection->OnTargetChange.Add("test", [this](TargetData o, TargetData n) {
            changes.push_back({o, n, world.time().time});
        });
    }
};

}  // namespace

TEST_F(TargetSelectionTest, NothingInTheSweepGivesTheEmptyRecordAndNoEvent) {
    MakeSelection();
    MakeTarget(world, "behind", {0, 0, -4});
    MakeTarget(world, "too far", {0, 0, 20});
    // 30 frames of 1/60 s last 0.5 s, time for several sweeps at 0.1 s, so the lack of events is
    // not just a sweep that has yet to run.
    world.StepFrames(30);
    TargetData t = selection->GetCurrentTarget();
    EXPECT_FALSE(t.hasData);
    EXPECT_FALSE(t.transform);
    EXPECT_FALSE(t.damagable);
    EXPECT_FALSE(t.selectable);
    EXPECT_TRUE(changes.empty());
}

TEST_F(TargetSelectionTest, NearestObjectPositionWinsOverTheOneTouchedFirst) {
    MakeSelection();
    // The far one is so wide that the sweep touches it long before the near one.
    GameObject* far = MakeTarget(world, "far", {0, 0, 6}, 4.0f);
    // Its centre is about 3.04 from the origin (0.8 aside, 3 ahead) against 6 for the far one, so
    // it wins by position although the sweep meets it second.
    GameObject* near = MakeTarget(world, "near", {0.8f, 0, 3}, 0.3f);
    const DefaultNamespace::ColliderRay ray = selection->colliderRay;
    // The same sweep is made by hand to prove the setup: if the wide object were not the first
    // hit, the test would pass even for a selection that simply took the first hit.
    auto hits = world.GetSystem<PhysicsWorld>().SphereCastAll(ray.GetFixedPosition(), ray.radius, ray.Direction(),
                                                              ray.distance, ray.layerMask);
    ASSERT_EQ(hits.size(), 2u);
    ASSERT_EQ(hits[0].collider->gameObject().name(), "far");
    ASSERT_LT(hits[0].distance, hits[1].distance);
    world.StepFrames(30);
    TargetData t = selection->GetCurrentTarget();
    ASSERT_TRUE(t.hasData);
    EXPECT_EQ(t.transform.Get(), &near->transform());
    EXPECT_EQ(t.selectable.Get(), near->GetComponent<TargetDouble>());
    EXPECT_EQ(t.damagable.Get(), near->GetComponent<TargetDouble>());
    EXPECT_EQ(near->GetComponent<TargetDouble>()->selects, 1);
    EXPECT_EQ(far->GetComponent<TargetDouble>()->selects, 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].oldTarget.hasData);
    EXPECT_EQ(changes[0].newTarget.transform.Get(), &near->transform());
}

TEST_F(TargetSelectionTest, TargetThatStaysNearestRaisesNoFurtherEventsHoweverItMoves) {
    MakeSelection();
    GameObject* enemy = MakeTarget(world, "enemy", {0, 0, 3});
    world.StepFrames(2);
    ASSERT_EQ(changes.size(), 1u);
    Vector3 firstHitPoint = selection->GetCurrentTarget().hitPoint;
    for (int i = 0; i < 120; ++i) {
        // The depth swings from about 7 near i = 31 to about -1 near i = 94, and x stays within
        // 0.5 of the centre, so distance and direction change a lot while the enemy stays the same
        // object.
        enemy->transform().SetPosition({std::sin(i * 0.1f) * 0.5f, 0, 3 + 4 * std::sin(i * 0.05f)});
        world.StepFrames(1);
    }
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(enemy->GetComponent<TargetDouble>()->selects, 1);
    EXPECT_EQ(enemy->GetComponent<TargetDouble>()->unselects, 0);
    // The hit point is the one of the sweep that acquired it.
    EXPECT_EQ(selection->GetCurrentTarget().hitPoint, firstHitPoint);
}

TEST_F(TargetSelectionTest, TargetLeavingTheSweepIsAnnouncedOnceAndUnselected) {
    MakeSelection();
    GameObject* enemy = MakeTarget(world, "enemy", {0, 0, 3});
    world.StepFrames(2);
    enemy->transform().SetPosition({0, 0, 30});
    // The enemy stays out of reach for several sweeps, yet just one event may report the loss.
    world.StepFrames(30);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[1].oldTarget.hasData);
    EXPECT_EQ(changes[1].oldTarget.transform.Get(), &enemy->transform());
    EXPECT_FALSE(changes[1].newTarget.hasData);
    EXPECT_FALSE(changes[1].newTarget.selectable);
    EXPECT_FALSE(selection->GetCurrentTarget().hasData);
    EXPECT_EQ(enemy->GetComponent<TargetDouble>()->unselects, 1);
}

// The count of two unselects is intended. The first comes when the sweep finds nothing, the second
// when b is chosen, because the selection still hands over a as the old target after the empty
// gap. Unselecting a target therefore has to bear being repeated.
TEST_F(TargetSelectionTest, LostTargetIsUnselectedAgainWhenTheNextOneIsChosen) {
    MakeSelection();
    GameObject* a = MakeTarget(world, "a", {0, 0, 3});
    GameObject* b = MakeTarget(world, "b", {0, 0, 40});
    world.StepFrames(2);
    a->transform().SetPosition({0, 0, 50});
    // 12 frames are 0.2 s, which holds at least one sweep at the 0.1 s interval.
    world.StepFrames(12);
    b->transform().SetPosition({0, 0, 4});
    world.StepFrames(12);
    EXPECT_EQ(a->GetComponent<TargetDouble>()->selects, 1);
    EXPECT_EQ(a->GetComponent<TargetDouble>()->unselects, 2);
    EXPECT_EQ(b->GetComponent<TargetDouble>()->selects, 1);
    EXPECT_EQ(selection->GetCurrentTarget().transform.Get(), &b->transform());
    // The three events are a found, a lost and b found; the last one names a as its old target,
    // not an empty record.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2].oldTarget.transform.Get(), &a->transform());
}

TEST_F(TargetSelectionTest, TargetWithoutComponentsIsStillTheTarget) {
    MakeSelection();
    // The last argument leaves out the TargetDouble component, so there is nothing to select or
    // damage, but the collider is still hit.
    GameObject* crate = MakeTarget(world, "crate", {0, 0, 3}, 0.5f, false);
    world.StepFrames(2);
    TargetData t = selection->GetCurrentTarget();
    ASSERT_TRUE(t.hasData);
    EXPECT_EQ(t.transform.Get(), &crate->transform());
    EXPECT_FALSE(t.damagable);
    EXPECT_FALSE(t.selectable);
}

TEST_F(TargetSelectionTest, OtherLayersAreNotSwept) {
    MakeSelection();
    // The object stands where other tests do find a target, so its layer is the sole reason for
    // missing it.
    MakeTarget(world, "friend", {0, 0, 3})->SetLayer(0);
    world.StepFrames(10);
    EXPECT_FALSE(selection->GetCurrentTarget().hasData);
}

TEST_F(TargetSelectionTest, DestroyedTargetReadsAsNoneAtOnceAndIsLostAtTheNextSweep) {
    // The long interval leaves a wide gap after the first sweep, in which the enemy can die
    // without a new sweep hiding the effect.
    MakeSelection(0.5f);
    GameObject* enemy = MakeTarget(world, "enemy", {0, 0, 3});
    world.StepFrames(2);
    ASSERT_TRUE(selection->GetCurrentTarget().hasData);
    world.Destroy(enemy);
    world.StepFrames(1);
    // Between sweeps the record already refuses its dead object.
    EXPECT_FALSE(selection->GetCurrentTarget().hasData);
    ASSERT_EQ(changes.size(), 1u);
    // 40 frames are about 0.67 s, past the 0.5 s interval, so the next sweep has run and announced
    // the loss.
    world.StepFrames(40);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FALSE(changes[1].newTarget.hasData);
    EXPECT_FALSE(changes[1].oldTarget.IsLive());
}

TEST_F(TargetSelectionTest, DestroyedTargetGivesWayToTheNextOne) {
    MakeSelection();
    GameObject* a = MakeTarget(world, "a", {0, 0, 3});
    GameObject* b = MakeTarget(world, "b", {0, 0, 6});
    world.StepFrames(2);
    ASSERT_EQ(selection->GetCurrentTarget().transform.Get(), &a->transform());
    world.Destroy(a);
    world.StepFrames(12);
    EXPECT_EQ(selection->GetCurrentTarget().transform.Get(), &b->transform());
    EXPECT_EQ(b->GetComponent<TargetDouble>()->selects, 1);
    world.StepFrames(12);
    // Finding a and passing from a to b make two events; no empty record is announced in between,
    // since b was already in the sweep.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(TargetSelectionTest, SweepsEveryRefreshEverySecondsOfScaledTime) {
    // A fresh target replaces the last one every frame, so each sweep announces a change.
    const struct {
        float refreshEvery;
        int expectedChanges;  // in 60 frames of 1/60 s, counting the first sweep
    } cases[] = {{0.0f, 60}, {0.1f, 10}, {0.25f, 4}, {0.5f, 2}};
    // With sweeps starting at the first frame, an interval of 0.25 s fits at about 0, 0.25, 0.5
    // and 0.75 s within the second, hence 4. An interval of 0 sweeps in each of the 60 frames.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refreshEvery);
        World w;
        GameObject* character = w.CreateGameObject("Player");
        auto* sel = character->AddComponent<TargetSelection>();
        sel->colliderRay = sweeptest::CharacterSweep(character);
        sel->refreshEvery = c.refreshEvery;
        std::vector<double> times;
        sel->OnTargetChange.Add("t", [&](TargetData, TargetData n) {
            if (n.hasData) times.push_back(w.time().time);
        });
        GameObject* current = MakeTarget(w, "t0", {0, 0, 3});
        for (int i = 0; i < 60; ++i) {
            w.StepFrames(1);
            // The target is swapped after the step, so the object found by a sweep is gone before
            // the next one and cannot count as unchanged.
            w.DestroyImmediate(current);
            current = MakeTarget(w, "t" + std::to_string(i + 1), {0, 0, 3});
        }
        EXPECT_EQ(static_cast<int>(times.size()), c.expectedChanges);
        const double frame = 1.0 / 60.0;
        for (size_t i = 1; i < times.size(); ++i) {
            double gap = times[i] - times[i - 1];
            // A sweep can only fall on a frame, so it may come late by less than one frame but not
            // early: for 0.25 s the gap lies between 0.25 and about 0.267 s. With an interval of 0
            // the lower bound is the frame itself.
            EXPECT_GE(gap, std::max<double>(c.refreshEvery, frame) - 1e-6);
            EXPECT_LT(gap, c.refreshEvery + frame + 1e-6);
        }
    }
}

TEST_F(TargetSelectionTest, PausedGameDoesNotSweep) {
    MakeSelection();
    // The first sweep is spent on an empty scene, so the enemy added below has to wait for a later
    // one.
    world.StepFrames(2);
    world.time().timeScale = 0;
    MakeTarget(world, "enemy", {0, 0, 3});
    world.StepFrames(30);
    EXPECT_TRUE(changes.empty());
    world.time().timeScale = 1;
    // 10 frames are about 0.17 s of running time, enough to reach the next 0.1 s sweep.
    world.StepFrames(10);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(TargetSelectionTest, NegativeRefreshIsClampedByValidation) {
    MakeSelection();
    selection->refreshEvery = -1;
    // Called by hand, because assigning the field does not validate it.
    selection->OnValidate();
    EXPECT_EQ(selection->refreshEvery, 0.0f);
}
