/*
 * Drives the boss bar directly, with no boss in the world, and reads back its slider, text,
 * colour, sparkles, visibility and service registration.
 */
#include "game/bosses/HealthBarBossesUI.h"

#include <gtest/gtest.h>

#include "game/bosses/IHealthBarBossUI.h"
#include "game/core/ServiceLocator.h"
#include "tests/game/bosses/BossTestRig.h"

using namespace engine;
using BossesTest::BossRig;
using DefaultNamespace::IHealthBarBossUI;

namespace {
class HealthBarBossesUITest : public BossRig {};
}  // namespace

TEST_F(HealthBarBossesUITest, TheSliderAndTheLifeNumberFollowTheLife) {
    MakeBossBar();
    // The slider holds life divided by max, so 37.5 of 100 gives 0.375, and the text prints the
    // life without padding zeros: 250 but 37.5.
    struct Case {
        float life, max, slider;
        const char* text;
    } cases[] = {{250, 1000, 0.25f, "250"}, {500, 500, 1, "500"}, {37.5f, 100, 0.375f, "37.5"}, {0, 400, 0, "0"}};
    for (const Case& c : cases) {
        bar->UpdateSlider(c.life, c.max);
        EXPECT_FLOAT_EQ(bar->slider->value(), c.slider) << c.life;
        EXPECT_EQ(bar->lifeText->text(), c.text);
    }
}

TEST_F(HealthBarBossesUITest, HealingIsGreenWithSparklesAndOtherwiseRed) {
    MakeBossBar();
    bar->ActivateHealing(true);
    EXPECT_EQ(bar->lifeBar->color(), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(bar->healingParticleSystem->isPlaying());
    bar->ActivateHealing(false);
    EXPECT_EQ(bar->lifeBar->color(), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(bar->healingParticleSystem->isPlaying());
}

TEST_F(HealthBarBossesUITest, ItIsTheBarServiceAndShowsAndHidesItsContainer) {
    MakeBossBar();
    EXPECT_EQ(ServiceLocator::GetService<IHealthBarBossUI>(), bar);
    bar->ShowHealthBar(true);
    EXPECT_TRUE(bar->container->activeSelf());
    bar->ShowHealthBar(false);
    EXPECT_FALSE(bar->container->activeSelf());
    // A value below 1 is set first, or the reset on deactivation could not be told from a slider
    // that was full already.
    bar->slider->SetValue(0.2f);
    bar->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(bar->slider->value(), 1) << "a hidden bar starts full again";
    world.Destroy(&bar->gameObject());
    // Destroy is followed by a frame before the lookup, which must then give null and not a bar
    // that is gone.
    world.StepFrames(1);
    EXPECT_EQ(ServiceLocator::GetService<IHealthBarBossUI>(), nullptr);
}
