/*
 * Tests a watcher that, once every object in its list has been destroyed, shows one object for 5 s
 * and hides another for good, a single time. GroupScene creates two members, a hidden reward and a
 * visible barrier, so either change can be seen. The tests destroy, hide or remove members and
 * then read eventTriggered and the active states.
 */
#include "game/props/GroupObjectsManager.h"

#include <gtest/gtest.h>

#include "PropScene.h"

using props::PropScene;

namespace {

struct GroupScene : PropScene {
    engine::GameObject* a = world.CreateGameObject("A");
    engine::GameObject* b = world.CreateGameObject("B");
    engine::GameObject* reward = world.CreateGameObject("Reward");
    engine::GameObject* barrier = world.CreateGameObject("Barrier");
    GroupObjectsManager* group = world.CreateGameObject("Group")->AddComponent<GroupObjectsManager>();
    GroupScene() {
        reward->SetActive(false);
        group->objectsToCheck = {a, b};
        group->objectToActivate = reward;
        group->objectToDeactivate = barrier;
    }
};

TEST(GroupObjectsManager, ShowsItsObjectForItsDurationOnceTheWholeGroupIsGone) {
    GroupScene s;
    s.world.Destroy(s.a);
    s.Run(1.0);
    EXPECT_FALSE(s.reward->activeSelf()) << "one member is left";
    s.world.Destroy(s.b);
    // Two frames leave time for the destruction to take effect and for the group to notice it.
    s.Frames(2);
    double shownAt = s.Now();
    EXPECT_TRUE(s.reward->activeSelf());
    EXPECT_FALSE(s.barrier->activeSelf());
    EXPECT_TRUE(s.group->eventTriggered());
    // 4.9 s and then 0.2 s bracket the 5 s duration: the reward must still be visible before the
    // mark and hidden after it.
    s.Run(4.9);
    EXPECT_TRUE(s.reward->activeSelf());
    s.Run(0.2);
    EXPECT_FALSE(s.reward->activeSelf()) << "hidden again after 5 s (shown at " << shownAt << ")";
    EXPECT_FALSE(s.barrier->activeSelf()) << "the barrier stays hidden for good";
    s.Run(6.0);
    EXPECT_FALSE(s.reward->activeSelf()) << "fired once";
}

TEST(GroupObjectsManager, AMemberThatIsOnlyHiddenKeepsItWaiting) {
    GroupScene s;
    s.world.Destroy(s.a);
    // A hidden member still exists, and existence is what counts, so the group isn't gone yet.
    s.b->SetActive(false);
    s.Run(2.0);
    EXPECT_FALSE(s.group->eventTriggered());
    EXPECT_FALSE(s.reward->activeSelf());
}

TEST(GroupObjectsManager, AnEmptyGroupFiresOnItsFirstFrame) {
    GroupScene s;
    // With nothing left to wait for, the condition holds at once.
    s.group->objectsToCheck.clear();
    s.Frames(1);
    EXPECT_TRUE(s.group->eventTriggered());
    EXPECT_TRUE(s.reward->activeSelf());
}

TEST(GroupObjectsManager, MissingObjectsToShowOrHideLeaveOutOnlyThatStep) {
    GroupScene s;
    s.group->objectToActivate = nullptr;
    s.group->objectsToCheck.clear();
    // Six seconds also pass the moment when the reward would be hidden again, so the null object
    // is exercised at both ends of the display.
    s.Run(6.0);
    EXPECT_TRUE(s.group->eventTriggered());
    EXPECT_FALSE(s.barrier->activeSelf());
}

}  // namespace
