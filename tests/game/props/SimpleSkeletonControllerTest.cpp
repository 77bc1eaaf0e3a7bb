/*
 * Presses keys and mouse buttons through the world's input, steps a frame and reads back what the
 * controller set on the animator. The actions are ranked and only the highest one asked for is
 * set: lying, jump, knockdown, punch_L, punch_R. The walking values and modifier flags are checked
 * separately.
 */
#include "game/props/SimpleSkeletonController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "PropScene.h"

using props::PropScene;

namespace {

// In order of rank, highest first; Set returns names in this order.
const std::vector<std::string> kTriggers{"lying", "jump", "knockdown", "punch_L", "punch_R"};

struct SkeletonScene : PropScene {
    engine::GameObject* skeleton = world.CreateGameObject("Skeleton");
    engine::Animator* animator = AnimatorOn(skeleton);
    SkeletonScene() {
        skeleton->AddComponent<SimpleSkeletonController>();
        // One frame passes without input, so that keys set afterwards are new presses.
        Frames(1);
    }
    std::vector<std::string> Set() const {
        std::vector<std::string> out;
        for (auto& t : kTriggers)
            if (animator->GetBool(t)) out.push_back(t);
        return out;
    }
};

TEST(SimpleSkeletonController, SetsOnlyTheFirstTriggerThatApplies) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<int> mouse;
        std::vector<std::string> expected;
    };
    // The first four rows press the expected action together with lower ones: space with k and
    // mouse button 0 gives only jump. The last row shows that an unrelated key sets nothing.
    const Case cases[] = {
        {{"l", "space"}, {}, {"lying"}},
        {{"space", "k"}, {0}, {"jump"}},
        {{"k"}, {0, 1}, {"knockdown"}},
        {{}, {0, 1}, {"punch_L"}},
        {{}, {1}, {"punch_R"}},
        {{"x"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected.size());
        // A new scene for each row keeps the keys and triggers of the previous row out of this
        // one.
        SkeletonScene s;
        for (auto& k : c.keys) s.world.input().SetKey(k, true);
        for (int m : c.mouse) s.world.input().SetMouseButton(m, true);
        s.Frames(1);
        EXPECT_EQ(s.Set(), c.expected);
    }
}

TEST(SimpleSkeletonController, LyingIsHeldWhileTheOthersArePresses) {
    SkeletonScene s;
    s.world.input().SetKey("space", true);
    s.Frames(1);
    // Cleared by hand while Space stays down, so finding it set after the next frame would mean
    // that the held key had asked again.
    s.animator->ResetTrigger("jump");
    s.Frames(1);
    EXPECT_FALSE(s.animator->GetBool("jump")) << "a held Space jumps once";
    s.world.input().SetKey("l", true);
    s.Frames(1);
    s.animator->ResetTrigger("lying");
    s.Frames(1);
    EXPECT_TRUE(s.animator->GetBool("lying")) << "a held L keeps asking";
}

TEST(SimpleSkeletonController, TheAxesAndModifiersDriveItsWalk) {
    SkeletonScene s;
    s.world.input().SetKey("w", true);
    s.world.input().SetKey("a", true);
    s.world.input().SetKey("left shift", true);
    s.Frames(1);
    // One frame is enough to reach the full value, so the axes are not eased in.
    EXPECT_FLOAT_EQ(s.animator->GetFloat("Vertical"), 1);
    EXPECT_FLOAT_EQ(s.animator->GetFloat("Horizontal"), -1);
    EXPECT_TRUE(s.animator->GetBool("running"));
    EXPECT_FALSE(s.animator->GetBool("sidefix"));
    s.world.input().SetKey("left ctrl", true);
    s.Frames(1);
    EXPECT_TRUE(s.animator->GetBool("sidefix"));
}

}  // namespace
