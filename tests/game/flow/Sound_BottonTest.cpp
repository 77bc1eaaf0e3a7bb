/*
 * Checks that the button's sound plays its clip for the first press and stays silent for later
 * ones.
 */
#include "game/flow/Sound_Botton.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/ui/Button.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

TEST(Sound_Botton, TheClickIsHeardOnTheFirstPressOnly) {
    FlowTestWorld f;
    engine::GameObject* o = f.world.CreateGameObject("Jugar");
    auto* button = o->AddComponent<engine::Button>();
    auto* sound = o->AddComponent<Sound_Botton>();
    sound->clip = engine::AudioClip::Make("click", 0.2f);
    f.Frames(1);
    ASSERT_NE(sound->source(), nullptr);
    // Each press gets a frame of its own, so a count of 1 cannot come from presses merged within
    // one frame.
    for (int i = 0; i < 3; ++i) {
        button->Click();
        f.Frames(1);
    }
    EXPECT_EQ(f.world.GetSystem<engine::AudioLog>().CountClip("click"), 1);
}

}  // namespace
