/*
 * Checks that the ammo view copies the bullet and grenade counts of the player data into two
 * texts, and that a start without grenades hides the grenade widgets. Counters builds the data
 * first and then the view that reads it. The tests change the data directly and step the world for
 * the view to follow.
 */
#include "game/player/AmmoView.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/ui/Text.h"

using namespace engine;
using DefaultNamespace::AmmoView;
using DefaultNamespace::PlayerData;

namespace {
struct Counters {
    World world;
    std::shared_ptr<PlayerData> data = std::make_shared<PlayerData>();
    Text* ammo = nullptr;
    Text* grenades = nullptr;
    GameObject* grenadeButton = nullptr;
    explicit Counters(int startGranades) {
        data->startBullets = 30;
        data->startGranades = startGranades;
        // The start amounts have to be set by now, since they become the current counts, 30 and 2
        // in the first test.
        data->Initialize();
        world.BeginCreationBatch();
        GameObject* view = world.CreateGameObject("Municion");
        ammo = world.CreateGameObject("Balas", view)->AddComponent<Text>();
        grenades = world.CreateGameObject("Granadas", view)->AddComponent<Text>();
        grenadeButton = world.CreateGameObject("BotonGranada");
        auto* ammoView = view->AddComponent<AmmoView>();
        ammoView->ammoTxt = ammo;
        ammoView->granadesTxt = grenades;
        ammoView->dataToDeactivate = {&grenades->gameObject(), grenadeButton};
        ammoView->playerData = data;
        world.EndCreationBatch();
    }
};
}  // namespace

TEST(AmmoView, TheCountersFollowThePlayerDataEveryFrame) {
    Counters c(2);
    c.world.StepFrames(1);
    EXPECT_EQ(c.ammo->text(), "30");
    EXPECT_EQ(c.grenades->text(), "2");
    c.data->currentBullets = 7;
    c.data->currentGranades = 0;
    c.world.StepFrames(1);
    EXPECT_EQ(c.ammo->text(), "7");
    EXPECT_EQ(c.grenades->text(), "0");
    EXPECT_TRUE(c.grenadeButton->activeSelf()) << "running out is not starting without";
}

TEST(AmmoView, ALevelStartingWithoutGrenadesHidesThemForTheWholeLevel) {
    Counters c(0);
    EXPECT_FALSE(c.grenadeButton->activeSelf());
    EXPECT_FALSE(c.grenades->gameObject().activeSelf());
    c.data->currentGranades = 1;  // a grenade pickup
    // The count is now 1 and the button still stays hidden, so hiding depends on the start amount
    // and not on the current one.
    c.world.StepFrames(2);
    EXPECT_FALSE(c.grenadeButton->activeSelf());
}
