/*
 * Checks that a colour becomes a hex string with each channel scaled to 255 and rounded: 0.5 gives
 * 127.5 and so 80, 0.2 gives 51 and so 33.
 */
#include <gtest/gtest.h>

#include "game/core/ColorExtension.h"

using engine::Color;

TEST(ColorExtension, ToRichColorWritesUpperCaseHexWithoutAlpha) {
    struct Case {
        Color color;
        const char* text;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, "#FF0000"},
        {{0, 0, 0, 0}, "#000000"},
        {{1, 1, 1, 0.3f}, "#FFFFFF"},
        {{0.5f, 0.2f, 0.8f, 1}, "#8033CC"},
        {{2, -1, 0.0392f, 1}, "#FF000A"},  // channels clamp into 0..1
    };
    for (const Case& c : cases) EXPECT_EQ(ColorExtension::ToRichColor(c.color), c.text);
}
