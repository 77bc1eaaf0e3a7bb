// The bot's habits, each shown in the arena with everything but the one situation taken away.

#include "app/Bot.h"

#include <gtest/gtest.h>

#include <string>

#include "app/InputDriver.h"
#include "app/PlaySession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScreen.h"
#include "game/bonus/ChickenBL.h"
#include "game/bonus/ChickenHouse.h"
#include "game/bonus/PlayerBL.h"
#include "game/bosses/BossArea.h"
#include "game/bosses/BossBase.h"
#include "game/combat/GrenadeWeapon.h"
#include "game/combat/Health.h"
#include "game/combat/HealthPickup.h"
#include "game/combat/WeaponBase.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyKnife.h"
#include "game/player/Player.h"
#include "game/player/PlayerData.h"
#include "game/player/WeaponSelection.h"
#include "tests/game/GameContent.h"

using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Puts a bot into the arena with the game's own character. Each frame goes from the bot's decision
// through the input driver into the world, so the tests judge the bot by what the character then
// does and by the intent it reports. Tests remove what they do not need before they start to play.
class BotTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    engine::World world;
    Script::Player* player = nullptr;
    // Made from world and declared after it, so both are destroyed before it.
    std::unique_ptr<app::Bot> bot;
    std::unique_ptr<app::InputDriver> driver;

    void SetUp() override {
        // A fixed seed keeps the random parts of play the same in each run.
        engine::Random::InitState(1);
        std::string error;
        ASSERT_TRUE(app::LoadNamedScene(world, "Arena", error)) << error;
        world.StepFrames(1, kDt);  // the spawners make their enemies
        player = world.FindFirstObjectOfType<Script::Player>();
        ASSERT_NE(player, nullptr);
        bot = std::make_unique<app::Bot>(world);
        driver = std::make_unique<app::InputDriver>(world);
    }

    // Takes away every enemy but the knife fighter (or every one), which stands `ahead` metres
    // in front of the character.
    engine::GameObject* KeepOnlyTheKnife(float ahead) {
        // Stays null when the arena has no knife fighter; nothing is placed then and the caller
        // gets null.
        engine::GameObject* knife = nullptr;
        for (auto* e : world.FindObjectsOfType<Enemies::Enemy>()) {
            if (e->GetComponent<Enemies::EnemyKnife>()) knife = &e->gameObject();
            else world.DestroyImmediate(&e->gameObject());
        }
        if (knife) knife->GetComponent<Enemies::Enemy>()->SetPosition(me() + player->transform().forward() * ahead);
        return knife;
    }
    void RemoveAllEnemies() {
        for (auto* e : world.FindObjectsOfType<Enemies::Enemy>()) world.DestroyImmediate(&e->gameObject());
    }

    Vector3 me() const { return player->transform().position(); }
    float life() const { return player->health->life; }
    DefaultNamespace::PlayerData& data() const { return *player->playerDataAsset; }
    // Needs a weapon in hand, since the selection's current weapon is read directly.
    DefaultNamespace::WeaponType inHand() const {
        return player->GetComponent<DefaultNamespace::WeaponSelection>()->currentWeapon.Get()->weaponType;
    }

    // Lets the bot play for up to `seconds`, stopping early once `done` holds.
    template <class Done>
    bool Play(float seconds, Done done) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            // Asked before each frame, so a test can also use done to sample values as play goes
            // on, and a condition that already holds costs no frame.
            if (done()) return true;
            driver->Apply(bot->Decide());
            world.StepFrames(1, kDt);
        }
        // Asked once more, since the last frame may have made it true.
        return done();
    }
    bool Play(float seconds) {
        return Play(seconds, [] { return false; });
    }
};

TEST_F(BotTest, BacksOffFromAKnifeFighterThenShootsIt) {
    engine::GameObject* knife = KeepOnlyTheKnife(4.0f);
    ASSERT_NE(knife, nullptr);
    const float before = life();
    bool backedOff = false;
    float nearest = 100;
    ASSERT_TRUE(Play(20, [&] {
        // Remembered once seen: the intent changes as the fight goes on and may be another by the
        // time the fighter is dead.
        backedOff = backedOff || bot->intent() == "backing off from a knife";
        nearest = std::min(nearest, engine::Vec3::HorizontalDistance(me(), knife->transform().position()));
        return knife->GetComponent<DefaultNamespace::Health>()->IsDead();
    })) << "the knife fighter is still standing";
    EXPECT_TRUE(backedOff);
    // Measured over the whole fight, not at its end, so one moment too near fails the test.
    EXPECT_GT(nearest, 2.5f) << "the knife fighter got within reach";
    EXPECT_EQ(life(), before) << "no blow landed";
}

TEST_F(BotTest, RollsAwayFromAnEnemyGrenade) {
    RemoveAllEnemies();
    // One metre away, well inside the 3.5 m that the last distance check asks for, so standing
    // still would fail.
    const Vector3 at = me() + player->transform().forward() * 1.0f;
    auto* copy = engine::Instantiate(world, engine::TemplateRef::FromFile("templates/Grenade.json"), at,
                                     engine::Quaternion(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    auto* grenade = copy->GetComponent<DefaultNamespace::GrenadeWeapon>();
    grenade->ThrowGrenade({0, 0, 1}, 0, 14, "Player", 3.5f, {});
    const float before = life();
    // Tells when the grenade object is gone; the plain pointer could not be asked after that.
    engine::Ref<engine::GameObject> live(copy);
    bool rolled = false;
    float atBlast = 0;
    ASSERT_TRUE(Play(3, [&] {
        rolled = rolled || player->isRolling;
        // Updated while the grenade still exists, so after the loop it holds the distance on the
        // last frame before the blast.
        if (live) atBlast = engine::Vec3::HorizontalDistance(me(), at);
        return !live;
    })) << "the grenade never went off";
    EXPECT_TRUE(rolled);
    EXPECT_GT(atBlast, 3.5f) << "still inside the blast when it went off";
    EXPECT_EQ(life(), before) << "the blast caught the character";
}

// Changes the bullet count twice in one fight: with bullets the bot must take the rifle, at 0 the
// bat, and at 20 the rifle again, which shows that the choice is made anew and not once at the
// start.
TEST_F(BotTest, TakesTheRifleWithBulletsAndTheBatWithout) {
    KeepOnlyTheKnife(8.0f);
    ASSERT_TRUE(Play(2, [&] { return inHand() == DefaultNamespace::WeaponType::Riffle; }));
    data().currentBullets = 0;
    ASSERT_TRUE(Play(3, [&] { return inHand() == DefaultNamespace::WeaponType::Bat; }));
    data().currentBullets = 20;
    ASSERT_TRUE(Play(3, [&] { return inHand() == DefaultNamespace::WeaponType::Riffle; }));
}

// Unlike the test before, the fight has to be won: with no bullets the fighter must fall within 30
// s and the character must survive.
TEST_F(BotTest, FightsOnWithTheBatWhenOutOfBullets) {
    engine::GameObject* knife = KeepOnlyTheKnife(6.0f);
    data().currentBullets = 0;
    EXPECT_TRUE(Play(30, [&] { return knife->GetComponent<DefaultNamespace::Health>()->IsDead(); }))
        << "the knife fighter is still standing";
    EXPECT_FALSE(player->health->IsDead());
}

TEST_F(BotTest, FetchesHealthWhenLow) {
    RemoveAllEnemies();
    // Takes off whatever stands above 30: a life of 100 loses 70.
    player->health->ReduceLife(player->health->life - 30);
    ASSERT_FLOAT_EQ(life(), 30);
    EXPECT_TRUE(Play(15, [&] { return life() > 30; })) << "no health was picked up";
    // Play stops before asking the bot again, so this is still the intent of the frame that picked
    // up the health.
    EXPECT_EQ(bot->intent(), "fetching health");
}

// A pickup or coin with something solid between (a wall, an arena's closed gate) is left alone,
// and fetched once the way is open.
class BotReachTest : public BotTest {
protected:
    // Runs the same scene for an item of either kind: the item 6 m ahead, a wall halfway at 3 m,
    // then the wall taken away. The intent must differ from the given one while the wall stands
    // and equal it afterwards.
    void LeftAloneBehindAWallThenFetched(const char* file, const char* intent) {
        RemoveAllEnemies();
        // The arena's own health pickups could draw a hurt bot elsewhere with the same intent and
        // spoil both checks.
        for (auto* h : world.FindObjectsOfType<HealthPickup>()) world.DestroyImmediate(&h->gameObject());
        const Vector3 forward = player->transform().forward();
        ASSERT_NE(engine::Instantiate(world, engine::TemplateRef::FromFile(file), me() + forward * 6.0f,
                                      engine::Quaternion(1, 0, 0, 0)),
                  nullptr);
        engine::GameObject* wall = world.CreateGameObject("Gate");
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->SetSize({8, 4, 0.5f});
        box->SetCenter({0, 2, 0});
        wall->transform().SetPosition(me() + forward * 3.0f);
        // Turned with the character, so that its 8 m width lies across the way and not along it.
        wall->transform().SetRotation(player->transform().rotation());
        Play(1);
        EXPECT_NE(bot->intent(), intent) << "it walked at the wall for what stands behind it";
        world.DestroyImmediate(wall);
        Play(0.2f);
        EXPECT_EQ(bot->intent(), intent) << "the way is open now";
    }
};

TEST_F(BotReachTest, HealthBehindAWall) {
    // Down to 30, the life at which the bot goes for health in FetchesHealthWhenLow.
    player->health->ReduceLife(player->health->life - 30);
    LeftAloneBehindAWallThenFetched("templates/pickups/Health30.json", "fetching health");
}

TEST_F(BotReachTest, ACoinBehindAWall) { LeftAloneBehindAWallThenFetched("templates/pickups/BTC.json", "fetching a coin"); }

// Standing still on purpose (taking aim, shooting) is no sign of being stuck: the first walk after a
// long stand goes straight at the enemy, without a sidestep.
TEST_F(BotTest, WalksStraightOnAfterALongStand) {
    RemoveAllEnemies();
    // A post that no shot can hurt, so the bot stands shooting at it for as long as it is near.
    engine::GameObject* post = world.CreateGameObject("Post");
    // Tag and layer are those of an enemy, which is how a bare object passes for one.
    post->SetTag("Enemy");
    post->SetLayer(engine::Layers::NameToLayer("Enemy"));
    post->AddComponent<DefaultNamespace::Health>();
    auto* body = post->AddComponent<engine::SphereCollider>();
    body->SetCenter({0, 1, 0});
    body->SetRadius(0.5f);
    post->transform().SetPosition(me() + Vector3(0, 0, 6));
    Play(3);
    ASSERT_EQ(bot->intent(), "shooting");
    const Vector3 stood = me();
    Play(1);
    ASSERT_LT(engine::Vec3::HorizontalDistance(me(), stood), 0.1f) << "the character did not stand";

    // Moved along +z from 6 m to 18 m, out of the range at which the bot stood, so a straight walk
    // is one along z alone.
    post->transform().SetPosition(me() + Vector3(0, 0, 18));
    const Vector3 from = me();
    Play(0.5f);
    EXPECT_EQ(bot->intent(), "closing in");
    const Vector3 went = engine::Vec3::Normalized(engine::Vec3::Horizontal(me() - from));
    EXPECT_GT(engine::Vec3::HorizontalDistance(me(), from), 1.0f) << "the character hardly moved";
    // The direction has length 1, so a z above 0.95 allows about 18 degrees to either side.
    EXPECT_GT(went.z, 0.95f) << "the walk turned aside (" << went.x << ", " << went.z << ")";
}

TEST_F(BotTest, CallsTheDogWhenItsButtonLightsUpAndOnlyThen) {
    RemoveAllEnemies();
    engine::GameObject* hud = world.CreateGameObject("HUD");
    hud->AddComponent<engine::Canvas>();
    engine::GameObject* callObject = world.CreateGameObject(app::InputDriver::kCallDog, hud);
    auto* rect = callObject->AddComponent<engine::UiRect>();
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetSize({120, 120});
    auto* call = callObject->AddComponent<engine::Button>();
    call->SetInteractable(false);
    int calls = 0;
    // Like the dog's own button, it goes dark when pressed.
    call->onClick.Add("test", [&] {
        ++calls;
        call->SetInteractable(false);
    });
    Play(2);
    EXPECT_EQ(calls, 0);
    call->SetInteractable(true);
    Play(0.5f);
    EXPECT_EQ(calls, 1);
    Play(2);
    EXPECT_EQ(calls, 1);

    // Lit under a panel that covers the screen (the victory panel): no finger reaches it.
    engine::GameObject* panels = world.CreateGameObject("Victoria");
    // Sorts above the HUD's canvas, which keeps its default order, so the panel gets the touch
    // first.
    panels->AddComponent<engine::Canvas>()->SetSortOrder(5);
    engine::GameObject* cover = world.CreateGameObject("Fondo", panels);
    cover->AddComponent<engine::UiRect>();
    cover->AddComponent<engine::Image>();
    call->SetInteractable(true);
    Play(2);
    // The button is interactable again, so the count can stay at 1 only if the cover holds the
    // press back or the bot does not try.
    EXPECT_EQ(calls, 1);
    panels->SetActive(false);
    Play(0.5f);
    // The button was not lit anew: it stayed interactable under the panel, and hiding the panel is
    // what lets the second press through.
    EXPECT_EQ(calls, 2);
}

// The chase's farmer, from the start of play.
class BotChaseTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    engine::World world;
    BonusLevel::PlayerBL* farmer = nullptr;
    ChickenHouse* house = nullptr;
    std::unique_ptr<app::Bot> bot;
    std::unique_ptr<app::InputDriver> driver;

    void SetUp() override {
        engine::Random::InitState(1);
        std::string error;
        // Another scene than BotTest's, hence a fixture of its own with the same Play loop.
        ASSERT_TRUE(app::LoadNamedScene(world, "Bonus_Level", error)) << error;
        farmer = world.FindFirstObjectOfType<BonusLevel::PlayerBL>();
        house = world.FindFirstObjectOfType<ChickenHouse>();
        ASSERT_TRUE(farmer && house);
        bot = std::make_unique<app::Bot>(world);
        driver = std::make_unique<app::InputDriver>(world);
        // The bot plays through the opening until the house's timer runs; the tests start from
        // there.
        Play(10, [&] { return house->timerIsRunning; });
        ASSERT_TRUE(house->timerIsRunning);
    }
    template <class Done>
    bool Play(float seconds, Done done) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            driver->Apply(bot->Decide());
            world.StepFrames(1, kDt);
        }
        return done();
    }
};

TEST_F(BotChaseTest, PressesCatchOnlyWithAChickenInReach) {
    int misses = 0, catches = 0;
    // The event passes null for a grab that caught nothing, which counts as a miss.
    farmer->OnCatch.Add("test", [&](BonusLevel::ChickenBL* c) { ++(c ? catches : misses); });
    ASSERT_TRUE(Play(20, [&] { return catches > 0; }));
    EXPECT_EQ(misses, 0);
    EXPECT_TRUE(farmer->isCarrying());
}

TEST_F(BotChaseTest, CarriesTheChickenToTheCoopThenGoesForTheNext) {
    // The count rises once the chicken is in the coop, so by then the farmer must carry nothing.
    ASSERT_TRUE(Play(30, [&] { return house->grabbedChickenCount == 1; }));
    EXPECT_FALSE(farmer->isCarrying());
    ASSERT_TRUE(Play(30, [&] { return house->grabbedChickenCount == 2; }));
}

}  // namespace

namespace {

TEST_F(BotTest, ShootsTheReinforcementsWhileTheBossHeals) {
    engine::GameObject* knife = KeepOnlyTheKnife(9.0f);
    ASSERT_NE(knife, nullptr);
    // The boss stands at 5 m and the knife fighter at 9 m, so a bot that goes by distance alone
    // would pick the boss.
    engine::GameObject* tuerto = engine::Instantiate(world, engine::TemplateRef::FromFile("templates/bosses/El_Tuerto.json"),
                                                     me() + player->transform().forward() * 5.0f,
                                                     engine::Quaternion(1, 0, 0, 0));
    ASSERT_NE(tuerto, nullptr);
    auto* boss = tuerto->GetComponent<DefaultNamespace::BossBase>();
    boss->TakeDamage(boss->takenDamageToHeal, {});  // from 400 to 220: a heal of over half a minute
    ASSERT_TRUE(boss->isHealing);
    player->health->maxLife = player->health->life = 10000;  // the knife's blows are not the point
    bool turned = false;
    ASSERT_TRUE(Play(25, [&] {
        turned = turned || bot->intent().find("reinforcement") != std::string::npos;
        return knife->GetComponent<DefaultNamespace::Health>()->IsDead();
    })) << "the reinforcement is still standing";
    EXPECT_TRUE(turned);
    // If the heal had ended, turning to the fighter would prove nothing about a healing boss.
    EXPECT_TRUE(boss->isHealing) << "the boss was still healing, nearer, the whole time";
}

}  // namespace

namespace {

// With nobody about, a boss's arena still to be entered draws the bot to its entrance, and once
// its sequence has started the entrance draws it no more.
TEST_F(BotTest, HeadsForTheArenaEntranceWithNobodyAbout) {
    RemoveAllEnemies();
    engine::GameObject* entrance = world.CreateGameObject("EntradaArena");
    // Offsets of 6 and 8 put the entrance 10 m away.
    entrance->transform().SetPosition(me() + Vector3(6, 0, 8));
    auto* trigger = entrance->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetCenter({0, 1, 0});
    trigger->SetSize({2, 2, 2});
    auto* area = entrance->AddComponent<DefaultNamespace::BossArea>();
    area->siteTrigger = engine::Ref<engine::BoxCollider>(trigger);
    area->jumpAnimations = true;  // the plain pause: nothing else to play in this scene

    const float from = engine::Vec3::HorizontalDistance(me(), entrance->transform().position());
    bool headed = false;
    ASSERT_TRUE(Play(10, [&] {
        headed = headed || bot->intent() == "heading for the arena";
        // Play ends as soon as the arena has started, so headed must have been set on the way
        // there.
        return area->started();
    })) << "the bot never walked in (" << engine::Vec3::HorizontalDistance(me(), entrance->transform().position())
        << " of " << from << " metres left)";
    EXPECT_TRUE(headed);
    Play(0.5f);
    EXPECT_NE(bot->intent(), "heading for the arena") << "the entrance still draws it after the arena started";
}

}  // namespace
