// The arena played through the real frame loop: scripted stick and button input takes the character
// to each enemy in turn, and the knife fighter falls to the bat, the gunman to the pistol and the
// grenadier to grenades. Navigation, physics, clip events and damage all run as in the game.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/combat/Health.h"
#include "game/combat/WeaponType.h"
#include "game/enemies/EnemyGrenade.h"
#include "game/enemies/EnemyKnife.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerCombat.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetSelection.h"
#include "game/player/WeaponSelection.h"
#include "tests/game/GameContent.h"

using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class ArenaEndToEndTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    engine::World world;
    Script::Player* player = nullptr;
    DefaultNamespace::PlayerCombat* combat = nullptr;
    DefaultNamespace::WeaponSelection* selection = nullptr;
    DefaultNamespace::TargetSelection* targeting = nullptr;

    void SetUp() override {
        engine::Random::InitState(1);
        world.GetSystem<engine::SceneManager>();
        engine::LoadResult r = engine::SceneLoader(world).LoadScene("scenes/Arena.json");
        ASSERT_TRUE(r) << r.error;
        world.StepFrames(1, kDt);
        player = world.FindFirstObjectOfType<Script::Player>();
        ASSERT_NE(player, nullptr);
        combat = player->GetComponent<DefaultNamespace::PlayerCombat>();
        selection = player->GetComponent<DefaultNamespace::WeaponSelection>();
        targeting = player->GetComponent<DefaultNamespace::TargetSelection>();
        ASSERT_TRUE(combat && selection && targeting);
    }

    engine::Button& button(const char* name) {
        engine::GameObject* o = world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<engine::Button>();
    }
    void Tap(const char* name) {
        button(name).Click();
        world.StepFrames(1, kDt);
    }

    // The stick pushed toward a point of the ground, as the camera shows it; `push` is how far.
    void StickToward(const Vector3& point, float push = 1.0f) {
        const engine::Vector2 stick = Script::Player::StickToward(*player->cameraTransform.Get(), point - me(), push);
        world.input().SetAxis("Horizontal", stick.x);
        world.input().SetAxis("Vertical", stick.y);
    }
    void Release() {
        world.input().SetAxis("Horizontal", 0);
        world.input().SetAxis("Vertical", 0);
    }

    Vector3 me() const { return player->transform().position(); }
    float DistanceTo(const engine::GameObject& o) const {
        return engine::Vec3::HorizontalDistance(me(), o.transform().position());
    }
    bool Targets(const engine::GameObject& o) const {
        auto t = targeting->GetCurrentTarget();
        return t.IsLive() && &t.transform.Get()->gameObject() == &o;
    }
    static bool Dead(engine::GameObject& o) { return o.GetComponent<DefaultNamespace::Health>()->IsDead(); }

    template <class E>
    engine::GameObject* Spawned() {
        auto* e = world.FindFirstObjectOfType<E>();
        return e ? &e->gameObject() : nullptr;
    }
    DefaultNamespace::EnemySpawner& spawner(const char* name) {
        return *world.Find(name)->GetComponent<DefaultNamespace::EnemySpawner>();
    }

    // Steps frames, calling `each` before every frame, until `done` holds or `seconds` pass.
    bool RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            if (player->health->IsDead()) return false;
            if (each) each();
            world.StepFrames(1, kDt);
        }
        return done();
    }

    // Closes in until the enemy is selected and within `range`, then holds still with the fire
    // button down until the enemy is dead; the stick nudges the character round when it loses aim.
    bool FightWithFireButton(engine::GameObject& enemy, float range, float seconds) {
        bool holding = false;
        bool ok = RunUntil(
            seconds, [&] { return Dead(enemy); },
            [&] {
                bool aimed = Targets(enemy) && DistanceTo(enemy) <= range;
                if (aimed) Release();
                else StickToward(enemy.transform().position(), DistanceTo(enemy) <= range ? 0.3f : 1.0f);
                if (aimed != holding) {
                    holding = aimed;
                    holding ? button("Fire").PointerDown() : button("Fire").PointerUp();
                }
            });
        if (holding) button("Fire").PointerUp();
        Release();
        return ok;
    }
};

TEST_F(ArenaEndToEndTest, BatPistolAndGrenadesClearTheArena) {
    DefaultNamespace::PlayerData& data = *combat->playerData;
    engine::GameObject* knife = Spawned<Enemies::EnemyKnife>();
    engine::GameObject* gunman = Spawned<Enemies::EnemyWeapon>();
    engine::GameObject* grenadier = Spawned<Enemies::EnemyGrenade>();
    ASSERT_TRUE(knife && gunman && grenadier) << "every spawner makes its enemy at once";
    for (const char* s : {"Spawner_Knife", "Spawner_Gunman", "Spawner_Grenadier"})
        EXPECT_EQ(spawner(s).currentEnemiesSpawned(), 1) << s;

    // The knife fighter: out with the bat, walk at it and swing when it closes in.
    Tap("WeaponLeft");
    ASSERT_EQ(selection->currentWeapon.Get()->weaponType, DefaultNamespace::WeaponType::Bat);
    const int bullets = data.currentBullets;
    ASSERT_TRUE(FightWithFireButton(*knife, 2.5f, 30)) << "the knife fighter is still standing";
    EXPECT_EQ(data.currentBullets, bullets) << "the bat spends no bullets";
    EXPECT_EQ(spawner("Spawner_Knife").currentEnemiesSpawned(), 0);

    // The gunman: back to the pistol and shoot from where it is selected.
    // A swing still playing holds the weapon in hand; the tap is repeated until the change is taken.
    ASSERT_TRUE(RunUntil(2, [&] { return selection->currentWeapon.Get()->weaponType == DefaultNamespace::WeaponType::Pistol; },
                         [&] { button("WeaponRight").Click(); }));
    ASSERT_TRUE(FightWithFireButton(*gunman, 12, 40)) << "the gunman is still standing";
    EXPECT_LT(data.currentBullets, bullets) << "the pistol did the shooting";
    EXPECT_EQ(spawner("Spawner_Gunman").currentEnemiesSpawned(), 0);

    // The grenadier: face it from about the throw's reach, throw, and step aside from its own
    // grenades while ours fly; again until it falls.
    const int bulletsBefore = data.currentBullets;
    const int grenades = data.currentGranades;
    ASSERT_GE(grenades, 2);
    bool dead = false;
    for (int throwN = 0; throwN < grenades && !dead; ++throwN) {
        ASSERT_TRUE(RunUntil(20, [&] { return Dead(*grenadier) || (Targets(*grenadier) && std::abs(DistanceTo(*grenadier) - 7) < 0.75f); },
                             [&] {
                                 const Vector3 at = grenadier->transform().position();
                                 if (DistanceTo(*grenadier) > 7.5f) StickToward(at);
                                 else if (DistanceTo(*grenadier) < 6.5f) StickToward(me() + (me() - at));
                                 else StickToward(at, 0.3f);
                             }))
            << "no throwing position reached";
        Release();
        dead = Dead(*grenadier);
        if (dead) break;
        Tap("Grenade");
        EXPECT_EQ(data.currentGranades, grenades - throwN - 1) << "a throw takes the grenade at once";
        RunUntil(1.2f, [&] { return !combat->isThrowingGrenade; });
        // Aside, across the grenadier's line of fire, while the fuse burns.
        const Vector3 away = engine::Vec3::Normalized(me() - grenadier->transform().position());
        const Vector3 side(-away.z, 0, away.x);
        const Vector3 goal = me() + side * 4.0f;
        dead = RunUntil(2.5f, [&] { return Dead(*grenadier); }, [&] { StickToward(goal); });
        Release();
    }
    EXPECT_TRUE(dead) << "the grenadier survived every grenade";
    EXPECT_EQ(data.currentBullets, bulletsBefore) << "only grenades were used on the grenadier";
    EXPECT_EQ(spawner("Spawner_Grenadier").currentEnemiesSpawned(), 0);
    EXPECT_FALSE(player->health->IsDead());

    // The dead sink and are removed about five seconds later.
    world.RunFor(6, kDt);
    EXPECT_TRUE(world.FindGameObjectsWithTag("Enemy").empty());
}

}  // namespace
