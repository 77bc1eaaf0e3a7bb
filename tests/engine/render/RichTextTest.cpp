/*
 * Checks how markup splits into runs of text that share one colour and size, starting from the
 * label's own colour and size.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

TEST(RichText, ColoursNestAndCloseBackToTheLabelsColour) {
    auto runs = RichText::Parse("<color=red>3</color>/10 <color=#00FF0080>ok <color=red>!</color></color>", kWhite, 20);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (RichText::Run{"3", kRed, 20}));
    EXPECT_EQ(runs[1], (RichText::Run{"/10 ", kWhite, 20}));
    EXPECT_EQ(runs[2].text, "ok ");
    EXPECT_FLOAT_EQ(runs[2].color.g, 1.0f);
    // The last two hex digits are alpha: 80 is 128 out of 255, about 0.502.
    EXPECT_NEAR(runs[2].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(runs[3], (RichText::Run{"!", kRed, 20}));
}

TEST(RichText, SizesApplyBoldAndItalicDropAndOtherTagsStayAsWritten) {
    auto runs = RichText::Parse("<b>Life</b> <size=40>99</size> <x> a<b", kWhite, 20);
    ASSERT_EQ(runs.size(), 3u);
    // The bold tags vanish without starting a run, so the word and the space after it stay
    // together.
    EXPECT_EQ(runs[0], (RichText::Run{"Life ", kWhite, 20}));
    EXPECT_EQ(runs[1], (RichText::Run{"99", kWhite, 40}));
    EXPECT_EQ(runs[2], (RichText::Run{" <x> a<b", kWhite, 20}));
}

TEST(RichText, ABadColourOrAStrayCloseKeepsTheColourAround) {
    auto runs = RichText::Parse("</color>a<color=#12>b</color>c<size=-3>d", kRed, 10);
    // Each refused tag still disappears from the text but changes nothing, so the four letters
    // form a single run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (RichText::Run{"abcd", kRed, 10}));
    Color c;
    for (const char* bad : {"#GG0000", "#FFF", "reddish", ""}) EXPECT_FALSE(RichText::ParseColor(bad, c)) << bad;
}

}  // namespace
}  // namespace engine
