/*
 * Checks that the call button is lit while the dog waits to be called, dark otherwise, and that a
 * press reaches the dog after a short delay. MakeDog builds both; its two ranges give the seconds
 * before the first visit and before later ones. RunUntil then steps the world until the dog
 * reaches the phase a test needs.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "game/companion/CallDogButton.h"
#include "tests/game/companion/DogTestScene.h"

using DefaultNamespace::Firulais;
using engine::Vector2;

namespace CompanionTest {

class CallDogButtonTest : public DogScene {
protected:
    engine::Button& clickable() { return *button->callButton.Get(); }
    bool Showing(const char* state) {
        return button->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).IsName(state);
    }
};

TEST_F(CallDogButtonTest, DarkUntilTheDogShowsUpThenLit) {
    MakeDog(Vector2(5, 5), Vector2(40, 50));
    EXPECT_FALSE(clickable().interactable());
    EXPECT_TRUE(Showing("None"));
    EXPECT_FALSE(clickable().Click());
    // The first visit is fixed at 5 s: at 2 s the button is still dark, and the 5 s allowed below
    // reach to 7 s.
    world.RunFor(2);
    EXPECT_FALSE(clickable().interactable());
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Waiting; }, 5));
    EXPECT_TRUE(clickable().interactable());
    EXPECT_TRUE(Showing("Dog_Ready"));
}

TEST_F(CallDogButtonTest, APressGoesDarkAtOnceAndReachesTheDogHalfASecondLater) {
    MakeDog(Vector2(5, 5), Vector2(40, 50));
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Waiting; }, 7));
    ASSERT_TRUE(clickable().Click());
    EXPECT_FALSE(clickable().interactable());
    EXPECT_TRUE(Showing("None"));
    // A second press in between is refused by the dark button.
    EXPECT_FALSE(clickable().Click());
    // Stops two frames short of the half second, then goes one frame past it. The dog may act on
    // the call at once, so being called or already running both count.
    world.RunFor(0.5 - 2 * kFrame);
    EXPECT_FALSE(dog->IsCalled());
    EXPECT_EQ(dog->phase(), Firulais::Phase::Waiting);
    world.RunFor(3 * kFrame);
    EXPECT_TRUE(dog->IsCalled() || dog->phase() == Firulais::Phase::Running);
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Running; }, 2 * kFrame));
    EXPECT_FALSE(clickable().interactable());
}

TEST_F(CallDogButtonTest, LightsUpAgainAtTheNextVisit) {
    // With later visits also fixed at 5 s, the second one falls within the 7 s allowed after the
    // dog hides; the 40 to 50 s of the other tests would not.
    MakeDog(Vector2(5, 5), Vector2(5, 5));
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Waiting; }, 7));
    ASSERT_TRUE(clickable().Click());
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Hidden; }, 20));
    EXPECT_FALSE(clickable().interactable());
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Waiting; }, 7));
    EXPECT_TRUE(clickable().interactable());
    EXPECT_TRUE(Showing("Dog_Ready"));
}

}  // namespace CompanionTest
