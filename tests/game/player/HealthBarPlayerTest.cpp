/*
 * Checks that a health change sent through the relay asset sets the slider to the share of full
 * health and the text to a whole number. The bar listens from the moment its scene is built, so
 * results are read straight after sending, with no frame in between.
 */
#include "game/player/HealthBarPlayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using DefaultNamespace::HealthBarPlayer;
using DefaultNamespace::PlayerRelayAsset;

namespace {
struct Bar {
    World world;
    std::shared_ptr<PlayerRelayAsset> relay = std::make_shared<PlayerRelayAsset>();
    Slider* slider = nullptr;
    Text* text = nullptr;
    HealthBarPlayer* bar = nullptr;
    Bar() {
        world.BeginCreationBatch();
        GameObject* vida = world.CreateGameObject("Vida");
        slider = vida->AddComponent<Slider>();
        slider->SetValue(1);
        text = world.CreateGameObject("Texto", vida)->AddComponent<Text>();
        text->SetText("100");
        bar = vida->AddComponent<HealthBarPlayer>();
        bar->playerRelayAsset = relay;
        world.EndCreationBatch();
        // One handler is the relay's own and the other the bar's, so this confirms that the bar is
        // listening before a test sends anything.
        EXPECT_EQ(relay->OnPlayerHealthChange.Count(), 2u);
    }
};
}  // namespace

TEST(HealthBarPlayer, FillsBySharesAndShowsTheHealthWithoutDecimalsRounded) {
    Bar b;
    struct Case {
        float health, full, fill;
        const char* text;
    } cases[] = {{37.6f, 100, 0.376f, "38"}, {12.5f, 100, 0.125f, "13"}, {0.4f, 100, 0.004f, "0"}, {150, 150, 1, "150"}};
    for (const Case& c : cases) {
        // 12.5 has to show as 13: rounding halves to the even number would give 12. The fill keeps
        // the exact share, 0.125.
        b.relay->Invoke_PlayerHealthChange(c.health, c.full);
        EXPECT_FLOAT_EQ(b.slider->value(), c.fill) << c.health;
        EXPECT_EQ(b.text->text(), c.text);
    }
}

TEST(HealthBarPlayer, ItKeepsItsAuthoredLookUntilTheFirstChangeAndStopsListeningWhenGone) {
    Bar b;
    b.world.StepFrames(3);
    EXPECT_EQ(b.text->text(), "100");
    // A Ref can tell that its object is gone, while the raw pointer would only dangle.
    Ref<Text> text(b.text);
    b.world.Destroy(&b.bar->gameObject());
    b.world.StepFrames(1);
    EXPECT_EQ(b.relay->OnPlayerHealthChange.Count(), 1u) << "only the asset's own idle handler is left";
    // A bar that was still subscribed would now write to a destroyed slider and text.
    b.relay->Invoke_PlayerHealthChange(10, 100);  // the asset lives on across scenes
    EXPECT_TRUE(text.IsNull());
}
