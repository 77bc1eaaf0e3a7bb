// The menu as authored: every button of the panel on show can be reached by a finger (none covers
// another), the panels switch by their buttons, and a fresh store opens the first two levels.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "game/flow/UI_LevelCell.h"
#include "tests/game/GameContent.h"

namespace {

// Runs each test on the real Menu scene over a store of its own. Panels are switched by taps at
// screen points and not by calling the buttons, so a button covered by another one makes the test
// fail.
class MenuContentTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    // Declared before the world, and members are initialised in that order, so the new store is
    // already current when the world is made.
    std::unique_ptr<engine::PlayerPrefs> previous = engine::PlayerPrefs::SetCurrent(std::make_unique<engine::PlayerPrefs>());
    engine::World world;

    void SetUp() override {
        world.MakeCurrent();
        ASSERT_TRUE(world.GetSystem<engine::SceneManager>().LoadSceneNow("Menu"));
        world.StepFrames(2);
    }
    ~MenuContentTest() override { engine::PlayerPrefs::SetCurrent(std::move(previous)); }

    // Null means that no button of this name was found, which the tests read as its panel being
    // hidden.
    engine::Button* Shown(const std::string& name) {
        for (auto* b : world.FindObjectsOfType<engine::Button>())
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    // Every button on show is reachable at its centre.
    void ExpectAllReachable() {
        auto& ui = world.GetSystem<engine::UiScreen>();
        for (auto* b : world.FindObjectsOfType<engine::Button>())
            EXPECT_TRUE(ui.PointFor(*b).has_value()) << b->gameObject().name() << " is covered or off screen";
    }
    // A failed ASSERT in here leaves only this helper, and the calling test goes on with its next
    // line.
    void Tap(const std::string& name) {
        engine::Button* b = Shown(name);
        ASSERT_NE(b, nullptr) << name;
        auto point = world.GetSystem<engine::UiScreen>().PointFor(*b);
        ASSERT_TRUE(point.has_value()) << name;
        // The tap is given a point and returns the button that took it, so equality shows that
        // nothing else lies on top. The two frames after it let the panels switch before the
        // caller looks.
        EXPECT_EQ(world.GetSystem<engine::UiScreen>().Tap(*point), b);
        world.StepFrames(2);
    }
};

TEST_F(MenuContentTest, EveryPanelsButtonsCanBeReached) {
    ExpectAllReachable();
    // Each round ends back on the main panel through Volver, which the next tap needs to find its
    // button.
    for (const char* panel : {"Niveles", "Bonus", "Opciones", "Videos"}) {
        Tap(panel);
        EXPECT_EQ(Shown("Jugar"), nullptr) << "the main panel hides";
        ExpectAllReachable();
        Tap("Volver");
        EXPECT_NE(Shown("Jugar"), nullptr);
    }
}

TEST_F(MenuContentTest, AFreshStoreOpensTheFirstTwoCells) {
    Tap("Niveles");
    int open = 0;
    for (auto* cell : world.FindObjectsOfType<Menu::UI_LevelCell>()) {
        const bool locked = cell->blocker->activeSelf();
        // A fresh store reads the last cleared level as 1, and the level after the last cleared
        // one is open too, so 1 + 1 = 2 is the highest open level.
        EXPECT_EQ(locked, cell->level > 2) << cell->level;
        open += locked ? 0 : 1;
        // The plain text is compared because the raw text starts with a colour tag; an empty
        // record reads 0/ followed by the level's total.
        EXPECT_EQ(cell->bitCoinText->plainText().substr(0, 2), "0/");
    }
    EXPECT_EQ(open, 2);
}

}  // namespace
