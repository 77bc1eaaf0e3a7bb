// The story HUD as Level_1 wires it: the health bar, the counters, the weapon picture, the enemy
// bars and the boss bar, each driven by the real character in the loaded level.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Format.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bosses/HealthBarBossesUI.h"
#include "game/bosses/IHealthBarBossUI.h"
#include "game/combat/WeaponBase.h"
#include "game/core/IPool.h"
#include "game/core/ServiceLocator.h"
#include "game/enemies/HealthBarEnemyPool.h"
#include "game/player/Player.h"
#include "game/player/WeaponSelection.h"
#include "tests/game/GameContent.h"

namespace {

// One frame at 60 frames a second, the step used throughout these tests.
constexpr float kDt = 1.0f / 60.0f;

class StoryHudTest : public ::testing::Test {
protected:
    // Declared before `world`, so the content root and layer names are set before the level loads,
    // and the caches are cleared only after the world has been destroyed.
    gamecontent::GameContent content;
    engine::World world;
    Script::Player* player = nullptr;

    void SetUp() override {
        // A fixed seed makes the random draws repeat from run to run.
        engine::Random::InitState(1);
        world.GetSystem<engine::SceneManager>();
        engine::LoadResult r = engine::SceneLoader(world).LoadScene("scenes/Level_1.json");
        ASSERT_TRUE(r) << r.error;
        world.StepFrames(2, kDt);
        player = world.FindFirstObjectOfType<Script::Player>();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        // The locator is static and outlives the world, so services registered by the level would
        // otherwise still be there for the next test. TearDown runs before the fixture's members
        // are destroyed.
        ServiceLocator::RemoveService<DefaultNamespace::IHealthBarBossUI>(nullptr, false);
        ServiceLocator::RemoveService<HealthBarEnemyPool>(nullptr, true);
    }
    // An object of the HUD by its path below the HUD's root (inactive ones too).
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* hud = world.Find("HUD");
        EXPECT_NE(hud, nullptr);
        engine::Transform* t = hud ? hud->transform().Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
};

}  // namespace

TEST_F(StoryHudTest, TheHealthBarFollowsTheCharacterRounded) {
    engine::GameObject& vida = Find("Vida");
    player->TakeDamage(37.4f, nullptr);
    world.StepFrames(1, kDt);
    // The expected values assume the character began at full life. With a maximum of 100, the hit
    // leaves 62.6: the slider holds the exact fraction 0.626, while only the label goes through
    // F0.
    const float full = player->health->maxLife;
    EXPECT_FLOAT_EQ(vida.GetComponent<engine::Slider>()->value(), (full - 37.4f) / full);
    EXPECT_EQ(vida.GetComponentInChildren<engine::Text>()->text(), engine::Format::F0(full - 37.4f));
}

TEST_F(StoryHudTest, ALevelWithoutGrenadesHidesThemAndTheBatHidesTheBulletCounter) {
    EXPECT_FALSE(Find("Municion/Granadas").activeSelf()) << "Level_1 starts with no grenades";
    EXPECT_FALSE(Find("Controles/Grenade").activeSelf());
    engine::GameObject& bullets = Find("Municion/Balas");
    EXPECT_EQ(bullets.GetComponent<engine::Text>()->text(),
              std::to_string(player->playerDataAsset->currentBullets));
    auto* selection = player->GetComponent<DefaultNamespace::WeaponSelection>();
    // The level's start holds the character and its controls: let go, as the start does later.
    player->StopPlayer(false);
    // Three changes at most, so a missing bat ends in the assertion below instead of an endless
    // loop. A frame follows each change before the current weapon is read again.
    for (int i = 0; i < 3 && selection->currentWeapon->weaponType != DefaultNamespace::WeaponType::Bat; ++i) {
        selection->ChangeWeaponToTheLeft();
        world.StepFrames(1, kDt);
    }
    ASSERT_EQ(selection->currentWeapon->weaponType, DefaultNamespace::WeaponType::Bat);
    // The reference was taken while the counter was still showing. It stays good because the
    // object is switched off, not destroyed.
    EXPECT_FALSE(bullets.activeSelf());
    EXPECT_EQ(Find("Arma/Imagen").GetComponent<engine::Image>()->sprite(), selection->currentWeapon->weaponSprite);
}

TEST_F(StoryHudTest, TheBarsAreServicesAndTheBossBarWaitsHidden) {
    // The pool is asked for by its interface, the same key its users would need.
    EXPECT_NE(ServiceLocator::GetService<IPool<HealthBarEnemyUI>>(), nullptr);
    // The service is held under its interface, but the container and the label belong to the
    // concrete class. A missing service and one of another type both give null here, so one
    // assertion covers both.
    auto* bossBar = dynamic_cast<DefaultNamespace::HealthBarBossesUI*>(
        ServiceLocator::GetService<DefaultNamespace::IHealthBarBossUI>());
    ASSERT_NE(bossBar, nullptr);
    EXPECT_FALSE(bossBar->container->activeSelf());
    EXPECT_EQ(bossBar->lifeText->text(), "400") << "El Tuerto's life from the first frame";
}
