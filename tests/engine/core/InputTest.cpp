/*
 * Checks key names, held and pressed keys, axis ranges and cursor settings. What SetKey and
 * SetAxis store is read after BeginFrame, which also ends the pressed state of the frame before.
 * The cursor settings lie outside that cycle and change only when they are set.
 */
#include "engine/core/Input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Input, KnowsTheKeysTheTestControlsRead) {
    for (const char* key : {"end", "left ctrl", "right ctrl", "left shift", "right shift", "q", "e", "x", "k", "l",
                            "space", "escape"})
        EXPECT_TRUE(Input::IsKeyName(key)) << key;
    EXPECT_FALSE(Input::IsKeyName("left control")) << "one spelling per key";
    // Names are matched with their case, so "end" is known and "End" is not.
    EXPECT_FALSE(Input::IsKeyName("End"));
}

TEST(Input, NamedKeysAreHeldAndPressedLikeLetters) {
    Input input;
    input.SetKey("right shift", true);
    input.SetKey("end", true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey("right shift"));
    EXPECT_TRUE(input.GetKeyDown("end"));
    // No SetKey comes in between, so the key stays held and only its press is over.
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey("end"));
    EXPECT_FALSE(input.GetKeyDown("end")) << "pressed for one frame only";
}

TEST(Input, MouseAxesAreMovementAndAreNotClamped) {
    Input input;
    input.SetAxis("Mouse X", 7.5f);
    input.SetAxis("Mouse Y", -3.0f);
    // Out of range on purpose: 4.0 is read back as 1.0, while the mouse's 7.5 comes through
    // unchanged.
    input.SetAxis("Horizontal", 4.0f);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 7.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -3.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f) << "a stick stays within -1..1";
}

TEST(Input, CursorStartsFreeAndVisibleAndKeepsWhatTheGameSets) {
    Input input;
    EXPECT_FALSE(input.cursorLocked());
    EXPECT_TRUE(input.cursorVisible());
    input.SetCursorLocked(true);
    input.SetCursorVisible(false);
    input.BeginFrame();
    // Letting go of all keys must leave both cursor settings as they are.
    input.ReleaseAll();
    EXPECT_TRUE(input.cursorLocked()) << "the cursor is the game's setting, not a key";
    EXPECT_FALSE(input.cursorVisible());
}

}  // namespace
}  // namespace engine
