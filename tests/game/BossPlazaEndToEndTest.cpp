// A small boss plaza played through the real frame loop with scripted input: the character walks
// into the arena entrance, the zone before it is cleared, the camera flies, and El Tuerto (the
// boss template of the game's content) fights, heals twice while his reinforcements come, and dies;
// the battle then ends the level. Navigation, physics, clip events and damage run as in the game.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/bosses/BossArea.h"
#include "game/bosses/BossBattle.h"
#include "game/bosses/BossLevel1.h"
#include "game/bosses/HealthBarBossesUI.h"
#include "game/combat/Health.h"
#include "game/core/ServiceLocator.h"
#include "game/enemies/HealthBarEnemyPool.h"
#include "game/player/Player.h"
#include "game/player/PlayerCombat.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetSelection.h"
#include "tests/game/GameContent.h"

using engine::Vector3;

namespace {

// One step length for every frame, so a limit in seconds turns into a fixed number of frames.
constexpr float kDt = 1.0f / 60.0f;

class BossPlazaEndToEndTest : public ::testing::Test {
protected:
    // Declared before the world and therefore destroyed after it, so the content outlives the
    // objects loaded with it.
    gamecontent::GameContent content;
    engine::World world;
    // These pointers are borrowed: the world owns the objects, and SetUp fills them in once the
    // scene is loaded.
    Script::Player* player = nullptr;
    DefaultNamespace::TargetSelection* targeting = nullptr;
    DefaultNamespace::BossLevel1* boss = nullptr;
    DefaultNamespace::BossArea* area = nullptr;
    DefaultNamespace::BossBattle* battle = nullptr;

    void SetUp() override {
        // A fixed seed before loading, so random choices start from the same state in each run.
        engine::Random::InitState(3);
        world.GetSystem<engine::SceneManager>();
        std::ifstream file(std::string(PB_TEST_FIXTURES) + "/scenes/BossPlaza.json");
        std::stringstream text;
        text << file.rdbuf();
        engine::LoadResult r = engine::SceneLoader(world).LoadSceneText(text.str(), "BossPlaza.json");
        ASSERT_TRUE(r) << r.error;
        world.StepFrames(1, kDt);
        player = world.FindFirstObjectOfType<Script::Player>();
        boss = world.FindFirstObjectOfType<DefaultNamespace::BossLevel1>();
        area = world.FindFirstObjectOfType<DefaultNamespace::BossArea>();
        battle = world.FindFirstObjectOfType<DefaultNamespace::BossBattle>();
        ASSERT_TRUE(player && boss && area && battle);
        targeting = player->GetComponent<DefaultNamespace::TargetSelection>();
        // This run is about the boss's rules, not the player's survival: a deep well of life and
        // bullets.
        player->health->maxLife = player->health->life = 100000;
        player->GetComponent<DefaultNamespace::PlayerCombat>()->playerData->currentBullets = 100000;
    }
    // The locator is reached through static calls and not through this world, so its services are
    // taken out here, while the world still exists, and do not carry over into another test.
    void TearDown() override {
        ServiceLocator::RemoveService<DefaultNamespace::IHealthBarBossUI>(nullptr, false);
        ServiceLocator::RemoveService<HealthBarEnemyPool>(nullptr, true);
    }

    Vector3 me() const { return player->transform().position(); }
    // Turns a direction on the ground into stick axes as seen by the player's camera, so the same
    // point needs another stick position when the camera turns. The axes are set from the current
    // position, so a moving character needs a new call each frame.
    void StickToward(const Vector3& point, float push = 1.0f) {
        const engine::Vector2 stick = Script::Player::StickToward(*player->cameraTransform.Get(), point - me(), push);
        world.input().SetAxis("Horizontal", stick.x);
        world.input().SetAxis("Vertical", stick.y);
    }
    // The axes hold their last values until they are set again, so the character would walk on
    // without this.
    void Release() {
        world.input().SetAxis("Horizontal", 0);
        world.input().SetAxis("Vertical", 0);
    }
    engine::Button& Fire() { return *world.Find("Fire")->GetComponent<engine::Button>(); }
    // Tests done before each frame and once more after the last, so a condition met in the final
    // frame still counts. The input callback runs before the step and so acts in that same frame.
    bool RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            if (each) each();
            world.StepFrames(1, kDt);
        }
        return done();
    }
    // The living enemy nearest to the character: a reinforcement first, then the boss.
    engine::GameObject* NextTarget() const {
        engine::GameObject* best = nullptr;
        float bestDistance = 1e9f;
        for (auto& ref : battle->reinforcements()) {
            Enemies::Enemy* e = ref.Get();
            // A reinforcement already removed leaves an empty reference, and one that is dead may
            // still be lying there; both are passed over.
            if (!e || e->healthComponent()->IsDead()) continue;
            float d = engine::Vec3::HorizontalDistance(me(), e->transform().position());
            if (d < bestDistance) {
                bestDistance = d;
                best = &e->gameObject();
            }
        }
        // The boss is chosen only when no reinforcement lives, however near he stands: one 12
        // units away goes before a boss at 3. With everyone dead the result is null.
        if (!best && !boss->healthComponent()->IsDead()) best = &boss->gameObject();
        return best;
    }
};

}  // namespace

// Runs the level in order: walk in, wait out the camera flight, fight, then check the end. Later
// stages build on earlier ones, so the steps that must succeed are asserted and stop the test.
TEST_F(BossPlazaEndToEndTest, ElTuertoHealsWithHisReinforcementsDiesAndEndsTheLevel) {
    engine::GameObject* straggler = world.Find("Rezagado");
    ASSERT_NE(straggler, nullptr);
    // Tells whether the object still exists, which the plain pointer cannot do once it has been
    // destroyed.
    engine::Ref<engine::GameObject> stragglerRef(straggler);
    int heals = 0;
    boss->OnHeal.Add("count", [&] { ++heals; });
    auto* bar = world.FindFirstObjectOfType<DefaultNamespace::HealthBarBossesUI>();
    ASSERT_NE(bar, nullptr);

    // Into the arena: the straggler behind is cleared, the player is held through the camera flight.
    ASSERT_TRUE(RunUntil(20, [&] { return area->started(); }, [&] { StickToward(Vector3(0, 0, 2)); }));
    Release();
    // Gives the clearing two frames to take effect before the reference is read.
    world.StepFrames(2, kDt);
    EXPECT_TRUE(stragglerRef.IsNull()) << "the zone before the arena was cleared";
    ASSERT_TRUE(RunUntil(8, [&] { return area->finished(); }));
    EXPECT_TRUE(RunUntil(0.5f, [&] { return boss->isPursuing(); })) << "the arena's reach brings the boss in";
    EXPECT_TRUE(bar->container->activeSelf());

    // The fight: shoot whatever is nearest, reinforcements first.
    bool holding = false;
    bool won = RunUntil(
        240, [&] { return boss->healthComponent()->IsDead(); },
        [&] {
            engine::GameObject* target = NextTarget();
            if (!target) return;
            auto current = targeting->GetCurrentTarget();
            // Aimed means that the player's own target selection has settled on this same enemy
            // and that it is closer than 9 units; otherwise the character keeps walking toward it.
            bool aimed = current.IsLive() && &current.transform.Get()->gameObject() == target &&
                         engine::Vec3::HorizontalDistance(me(), target->transform().position()) < 9;
            if (aimed) Release();
            else StickToward(target->transform().position(), 0.6f);
            // The button is touched only when the state changes, so each press is matched by one
            // release. Holding aim for 100 frames gives a single PointerDown.
            if (aimed != holding) {
                holding = aimed;
                holding ? Fire().PointerDown() : Fire().PointerUp();
            }
        });
    // The boss can die while the button is down, and the loop then ends without releasing it.
    if (holding) Fire().PointerUp();
    Release();
    // Counted from the start of the world, so the walk in and the camera flight are part of it.
    const double fightSeconds = world.time().time;
    ASSERT_TRUE(won) << "El Tuerto still stands with " << boss->healthComponent()->life << " life";
    EXPECT_EQ(heals, 2) << "400 life, a heal after each 180 damage";
    EXPECT_GT(fightSeconds, 20) << "two heals with two reinforcements each take their time";
    // No frame has run since the boss was seen dead, so the battle must have ended in the same
    // frame as his death.
    EXPECT_TRUE(battle->bossDead());
    EXPECT_TRUE(battle->levelFinished());
    EXPECT_FALSE(bar->container->activeSelf());
    // Two more frames for the remaining reinforcements to fall; one that has been removed
    // altogether passes as well.
    world.StepFrames(2, kDt);
    for (auto& ref : battle->reinforcements())
        if (Enemies::Enemy* e = ref.Get()) {
            EXPECT_TRUE(e->healthComponent()->IsDead());
        }
}
