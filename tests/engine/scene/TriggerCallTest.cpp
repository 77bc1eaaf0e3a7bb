/*
 * Loads a small scene from text, lets physics drop two balls through a trigger box, and judges the
 * relay by how often the panel's Show ran. Load must come first in each test, since it fills the
 * pointers that the checks read. The tests vary the relay's tag, its once flag and the ball's tag,
 * while the stone never gets one.
 */
#include "engine/scene/TriggerCall.h"

#include <gtest/gtest.h>

#include "engine/data/DataFixtures.h"
#include "engine/data/SceneLoader.h"

using namespace engine;
using namespace fixtures;

namespace {

// A trigger box at the origin calling the panel's Show, and two balls dropped through it: one
// tagged as `ballTag`, one untagged.
struct TriggerCallTest : DataTest {
    World world;
    MenuPanel* panel = nullptr;
    TriggerCall* relay = nullptr;

    void Load(const std::string& relayTag, bool once, const std::string& ballTag) {
        const std::string text = R"({"objects": [
            {"id": "panel", "components": [{"type": "MenuPanel"}]},
            {"id": "gate", "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]},
                {"type": "TriggerCall", "tag": ")" + relayTag + R"(", "once": )" + (once ? "true" : "false") + R"(,
                 "onEnterCalls": [{"target": {"ref": "panel"}, "method": "Show"}]}]},
            {"id": "ball", "tag": ")" + ballTag + R"(", "position": [1, 3, 0], "components": [
                {"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.2}]},
            {"id": "stone", "position": [-1, 3, 0], "components": [
                {"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.2}]}]})";
        LoadResult r = SceneLoader(world).LoadSceneText(text, "content/scenes/T.json");
        ASSERT_TRUE(r) << r.error;
        // The roots are taken by position, in the order the text lists the objects: panel is 0 and
        // gate is 1. An object put ahead of them would shift both look-ups.
        panel = r.roots[0]->GetComponent<MenuPanel>();
        relay = r.roots[1]->GetComponent<TriggerCall>();
    }
};

TEST_F(TriggerCallTest, ATaggedColliderEnteringRunsTheCallsOnce) {
    Load("Player", true, "Player");
    // At 9.81 m/s² a ball falls about 0.44 m in 0.3 s, but its underside starts 2.3 m above the
    // box: 3 - 0.2 - 0.5.
    world.RunFor(0.3);
    EXPECT_EQ(panel->shown, 0) << "the balls have not reached it yet";
    world.RunFor(2);
    EXPECT_EQ(panel->shown, 1) << "the untagged stone lets nothing happen";
    EXPECT_TRUE(relay->fired());
}

TEST_F(TriggerCallTest, AnEmptyTagLetsAnythingInAndRepeatsWithoutOnce) {
    Load("", false, "Untagged");
    world.RunFor(2.3);
    // One call for the ball and one for the stone; with once set, the second would not count.
    EXPECT_EQ(panel->shown, 2);
}

TEST_F(TriggerCallTest, NothingTaggedNothingCalled) {
    Load("Player", true, "Untagged");
    world.RunFor(2.3);
    EXPECT_EQ(panel->shown, 0);
    EXPECT_FALSE(relay->fired());
}

}  // namespace
