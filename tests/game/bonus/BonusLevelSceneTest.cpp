// "La Granja" as authored: the values the chase is tuned with, and its two ends reached through
// the real scene (the screens, their buttons, the farmer held for good).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/bonus/ChickenBL.h"
#include "game/bonus/ChickenHouse.h"
#include "game/bonus/ChickensPointsBL.h"
#include "game/bonus/PlayerBL.h"
#include "game/bonus/StartGameBL.h"
#include "tests/game/GameContent.h"

using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class BonusLevelSceneTest : public ::testing::Test {
protected:
    // Comes before `world` so that the layer and tag names exist when the scene is loaded and last
    // until its objects are gone.
    gamecontent::GameContent content;
    engine::World world;
    BonusLevel::PlayerBL* farmer = nullptr;
    ChickenHouse* house = nullptr;

    void SetUp() override {
        engine::Random::InitState(1);
        world.GetSystem<engine::SceneManager>();
        engine::LoadResult r = engine::SceneLoader(world).LoadScene("scenes/Bonus_Level.json");
        ASSERT_TRUE(r) << r.error;
        // One frame runs before the lookups, and the tests still find the clock at its full value
        // after it.
        world.StepFrames(1, kDt);
        farmer = world.FindFirstObjectOfType<BonusLevel::PlayerBL>();
        house = world.FindFirstObjectOfType<ChickenHouse>();
        ASSERT_TRUE(farmer && house);
    }
    std::string Label(const char* name) const { return world.Find(name)->GetComponent<engine::Text>()->text(); }
    engine::CanvasGroup* Group(const char* name) const { return world.Find(name)->GetComponent<engine::CanvasGroup>(); }
    // Plays out the presentation and runs the clock down to its last second.
    void ToTheWhistle(int delivered) {
        // 4.6 seconds outlast the presentation, during which the clock stands still; the assertion
        // below confirms that it has started.
        world.RunFor(4.6, kDt);
        ASSERT_TRUE(house->timerIsRunning);
        // The count is written straight into the house, so no chicken has to be caught. With one
        // second left, running 1.1 seconds takes the clock past zero with a few frames to spare.
        house->grabbedChickenCount = delivered;
        house->timeRemaining = 1;
        world.RunFor(1.1, kDt);
        ASSERT_TRUE(house->resultDecided());
    }
};

TEST_F(BonusLevelSceneTest, ThreeMinutesTenChickensSixLooseAndTwelvePointsInTheirOrder) {
    // Exactly 180 even though SetUp has already stepped a frame, because the clock does not run
    // during the presentation.
    EXPECT_FLOAT_EQ(house->timeRemaining, 180);
    EXPECT_EQ(house->grabbedChickenToWin, 10);
    EXPECT_EQ(Label("Tiempo"), "03:00");
    EXPECT_EQ(Label("ContadorGallinas"), "0/10");
    EXPECT_EQ(world.Find("Nidos")->transform().childCount(), 10);
    EXPECT_EQ(world.FindObjectsOfType<BonusLevel::ChickenBL>().size(), 6u);
    EXPECT_FLOAT_EQ(farmer->grabRadius, 1.0f);
    EXPECT_TRUE(engine::Vec3::Equal(farmer->transform().position(), Vector3(-8, 0, -8)));

    auto* points = world.FindFirstObjectOfType<BonusLevel::ChickensPointsBL>();
    ASSERT_EQ(points->points().size(), 12u);
    // Pairs of x and z. Each is compared with the point at the same index, so reordering the
    // points in the scene fails the test even if none of them moves.
    const std::vector<std::pair<float, float>> order = {{-6, -16}, {6, -16}, {16, -12}, {16, 0}, {16, 12}, {6, 16},
                                                        {-6, 16},  {-2, 8},  {4, 2},    {-2, -6}, {10, -4}, {-10, 0}};
    for (size_t i = 0; i < order.size(); ++i) {
        const Vector3 p = points->points()[i]->position();
        EXPECT_FLOAT_EQ(p.x, order[i].first) << i;
        EXPECT_FLOAT_EQ(p.z, order[i].second) << i;
    }
    // The presentation holds the farmer; the clock keeps its three minutes meanwhile.
    EXPECT_TRUE(farmer->stopPlayer());
    // Four seconds stay short of the 4.6 that ToTheWhistle waits, so the presentation is still on
    // when the label is read.
    world.RunFor(4, kDt);
    EXPECT_EQ(Label("Tiempo"), "03:00");
}

TEST_F(BonusLevelSceneTest, TenAtTheWhistleShowsTheWinScreenWithItsButtons) {
    // Ten is exactly the number needed, the lowest count that wins.
    ToTheWhistle(10);
    // The win screen needs time to appear; its alpha is read only after 2.6 seconds.
    world.RunFor(2.6, kDt);
    EXPECT_FLOAT_EQ(Group("Ganaste")->alpha(), 1);
    EXPECT_TRUE(world.Find("OtraVez")->GetComponent<engine::Button>()->IsReachable());
    EXPECT_TRUE(world.Find("Zombis")->GetComponent<engine::Button>()->IsReachable());
    // The catch button belongs to the play controls, which must not take presses once the result
    // is on screen.
    EXPECT_FALSE(world.Find("Catch")->GetComponent<engine::Button>()->IsReachable());
    EXPECT_TRUE(farmer->stopPlayer());
    EXPECT_TRUE(world.Find("Confeti")->activeSelf());
}

TEST_F(BonusLevelSceneTest, NineAtTheWhistleShowsTheDefeatPanelWithItsRetry) {
    // One short of the ten needed, the highest count that still loses.
    ToTheWhistle(9);
    // The panel is already active when the result is decided, while the alpha of its screen is
    // checked only after a further 0.6 seconds.
    EXPECT_TRUE(world.Find("GameOver")->activeSelf());
    world.RunFor(0.6, kDt);
    EXPECT_FLOAT_EQ(Group("Perdiste")->alpha(), 1);
    EXPECT_FLOAT_EQ(Group("Ganaste")->alpha(), 0);
    EXPECT_GT(engine::CanvasGroup::AlphaAt(*world.Find("Reintentar")), 0.99f);
    EXPECT_TRUE(world.Find("Reintentar")->GetComponent<engine::Button>()->IsReachable());
    EXPECT_FALSE(world.Find("Catch")->GetComponent<engine::Button>()->IsReachable());

    // The retry goes round again through the loading screen.
    engine::Ref<ChickenHouse> before(house);
    // Click reports whether the press was accepted; if it was not, the wait below would prove
    // nothing.
    ASSERT_TRUE(world.Find("Reintentar")->GetComponent<engine::Button>()->Click());
    world.RunFor(8, kDt);
    // The reference turns false once its house is destroyed, which shows that the scene was really
    // loaded anew and not just reset. The fixture's `house` and `farmer` point into the old scene
    // from here on, so the new house is looked up.
    EXPECT_FALSE(before);
    auto* again = world.FindFirstObjectOfType<ChickenHouse>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->grabbedChickenCount, 0);
    EXPECT_EQ(world.GetSystem<engine::SceneManager>().activeSceneName(), "Bonus_Level");
}

}  // namespace
