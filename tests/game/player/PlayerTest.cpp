/*
 * Tests the story character: movement from keyboard and stick, rolling, damage, death, victory and
 * falling out of the world. PlayerScene builds the character in code, with gravity off, and tests
 * act on it through input or direct calls, step frames and read the body, animator, material or
 * logs. Rolls, cool-downs and the red tint run on time, so the number of frames stepped between
 * two checks matters. CameraShake keeps a static instance that each scene clears when it ends. The
 * sandbox test loads a real content scene instead, under the game's own build settings.
 */
#include "game/player/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Tags.h"
#include "engine/data/TemplateFile.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/FallLimit.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/BuildSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/BtcEventAsset.h"
#include "game/combat/Mine.h"
#include "game/flow/GameOverManager.h"
#include "game/player/CameraShake.h"

using engine::Vector3;
using Script::Player;

namespace {

// Turns frame counts into seconds in the roll test, which steps with the world's default frame
// length.
constexpr float kDt = 1.0f / 60.0f;

// The story character as the player template builds it, in a scene made in code.
struct PlayerScene {
    engine::World world;
    std::shared_ptr<DefaultNamespace::PlayerData> data = std::make_shared<DefaultNamespace::PlayerData>();
    std::shared_ptr<DefaultNamespace::PlayerRelayAsset> relay = std::make_shared<DefaultNamespace::PlayerRelayAsset>();
    engine::GameObject* root = nullptr;
    engine::GameObject* rig = nullptr;
    Player* player = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    engine::AudioSource* cry = nullptr;
    engine::VirtualJoystick* stick = nullptr;
    engine::SkinnedMeshRenderer* skin = nullptr;

    // Passing false leaves out the rig, so the scene has no camera shake and the player's
    // cameraTransform is never set.
    explicit PlayerScene(bool withRig = true) {
        data->maxHealth = 100;
        data->startBullets = 60;
        data->startGranades = 2;
        // The player's references are filled in while the batch is still open, and the single
        // frame stepped after it closes is the first to run on the complete scene.
        world.BeginCreationBatch();
        root = world.CreateGameObject("Player");
        root->SetTag("Player");
        body = root->AddComponent<engine::Rigidbody>();
        body->SetMass(70);
        // Floating, so ground contact friction (the engine has no frictionless material yet) does not
        // mix into the controller's own timings.
        body->SetUseGravity(false);
        // Keeps the capsule from tipping over, while rotation about y stays free for turning.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
        auto* capsule = root->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        // Half the height of 1.8, which puts the bottom of the capsule at the object's origin.
        capsule->SetCenter({0, 0.9f, 0});
        root->AddComponent<DefaultNamespace::Health>();
        cry = root->AddComponent<engine::AudioSource>();
        // Without this, a clip played at start could be counted by cries() as a death cry.
        cry->SetPlayOnAwake(false);
        cry->SetClip(engine::AudioClip::Make("die", 1.2f));
        player = root->AddComponent<Player>();
        auto* model = world.CreateGameObject("Body", root);
        animator = model->AddComponent<engine::Animator>();
        animator->SetController(engine::AnimatorControllerAsset::LoadFile(std::string(PB_CONTENT_DIR) + "/assets/animators/Player.json"));
        skin = model->AddComponent<engine::SkinnedMeshRenderer>();
        // Each scene gets a material of its own, so a test can compare the tinted copy with the
        // shared original.
        skin->SetSharedMaterial(std::make_shared<engine::Material>());

        auto* hud = world.CreateGameObject("HUD");
        auto* selection = hud->AddComponent<JoystickSelection>();
        stick = world.CreateGameObject("Fixed", hud)->AddComponent<engine::VirtualJoystick>();
        selection->touchFixedJoystick = stick;

        if (withRig) {
            rig = world.CreateGameObject("CameraRig");
            world.CreateGameObject("MainCamera", rig)->AddComponent<DefaultNamespace::CameraShake>()->dontDestroyOnLoad = false;
            // Input is mapped through the rig, not through the camera below it that carries the
            // shake.
            player->cameraTransform = &rig->transform();
        }
        player->playerDataAsset = data;
        player->playerRelayAsset = relay;
        player->audioSource = cry;
        player->leftJoystick = selection;
        world.EndCreationBatch();
        world.StepFrames(1);
    }
    // The instance is static and would otherwise outlast this world. The test without a rig relies
    // on finding none left over.
    ~PlayerScene() { DefaultNamespace::CameraShake::Instance = nullptr; }

    // Holds the key for exactly one frame, so callers see the state after the first frame of a
    // roll. The key is let go without stepping, and the release is seen on the next frame.
    void PressRoll() {
        world.input().SetKey("space", true);
        world.StepFrames(1);
        world.input().SetKey("space", false);
    }
    float life() const { return player->health->life; }
    // Reads the renderer's own material, which is where the tint goes; sharedMaterial stays
    // untouched.
    bool tinted() const { return skin->material().color() == engine::Color{1, 0, 0, 1}; }
    std::string pose() const { return animator->GetCurrentStateInfo(0).name; }
    int cries() { return world.GetSystem<engine::AudioLog>().CountClip("die"); }
};

}  // namespace

TEST(Player, EachLevelStartsFromTheDataAssetsStartValues) {
    PlayerScene s;
    EXPECT_FLOAT_EQ(s.player->health->maxLife, 100);
    EXPECT_FLOAT_EQ(s.life(), 100);
    EXPECT_EQ(s.data->currentBullets, 60);
    EXPECT_EQ(s.data->currentGranades, 2);
}

TEST(Player, HealthChangesAreRecordedAndRelayedToTheDisplay) {
    PlayerScene s;
    // Starting at -1, a value no health report here would give, shows that the listener really was
    // called.
    float shown = -1, shownMax = -1;
    s.relay->OnPlayerHealthChange.Add("bar", [&](float c, float m) { shown = c, shownMax = m; });
    s.player->TakeDamage(30, nullptr);
    EXPECT_FLOAT_EQ(s.data->currentHealth, 70);
    EXPECT_FLOAT_EQ(shown, 70);
    EXPECT_FLOAT_EQ(shownMax, 100);
}

TEST(Player, KeyboardAndJoystickAreSummedAndLimitedOnlyFromAbove) {
    // The sum is capped at 1 but has no lower limit: 1 + 1 gives 1, while -1 + -1 stays at -2.
    struct Case {
        float key, stick, expected;
    } cases[] = {{1, 1, 1}, {-1, -1, -2}, {0.5f, 0.25f, 0.75f}, {0, -0.6f, -0.6f}, {1, -1, 0}};
    for (const Case& c : cases) {
        // The stick is held along one axis at a time: it never reads longer than 1.
        PlayerScene s;
        s.world.input().SetAxis("Horizontal", c.key);
        s.stick->SetInput(c.stick, 0);
        s.world.StepFrames(1);
        EXPECT_FLOAT_EQ(s.player->inputAxis().x, c.expected) << c.key << " + " << c.stick;
        EXPECT_FLOAT_EQ(s.player->inputAxis().y, 0);
        // The horizontal axis is cleared first, and SetInput below replaces the stick's x with 0,
        // so the second half tests depth alone. Stick y ends up in the input's z, as y is never
        // used for movement.
        s.world.input().SetAxis("Horizontal", 0);
        s.world.input().SetAxis("Vertical", c.key);
        s.stick->SetInput(0, c.stick);
        s.world.StepFrames(1);
        EXPECT_FLOAT_EQ(s.player->inputAxis().z, c.expected) << c.key << " + " << c.stick;
    }
}

TEST(Player, RunsWithTheStickAndStopsAtOnceWhenReleased) {
    PlayerScene s;
    s.stick->SetInput(1, 0);
    s.world.StepFrames(30);
    EXPECT_NEAR(s.body->velocity().x, 5, 1e-4);
    // Half a second at 5 units per second covers about 2.5, so 1 leaves plenty of room for getting
    // up to speed.
    EXPECT_GT(s.root->transform().position().x, 1.0f);
    EXPECT_TRUE(s.animator->GetBool("IsMoving"));
    s.stick->SetInput(0, 0);
    s.world.StepFrames(2);
    EXPECT_NEAR(glm::length(s.body->velocity()), 0, 1e-5);
}

TEST(Player, ARollLastsItsTimeSlowsAtEachFrictionTickAndThenCoolsDown) {
    PlayerScene s;
    s.PressRoll();
    ASSERT_TRUE(s.player->isRolling);
    EXPECT_FALSE(s.player->canUseRoll);
    EXPECT_EQ(s.pose(), "BK_Dive_Roll 0");
    EXPECT_NEAR(s.body->velocity().z, 7, 1e-3);  // along the facing with no input

    // Starts at 1 because PressRoll has already stepped the first frame of the roll. The limit of
    // 200 keeps a roll that never ends from hanging the test.
    int frames = 1;
    while (s.player->isRolling && frames < 200) {
        s.world.StepFrames(1);
        ++frames;
    }
    // A roll can only end on a frame boundary, hence the allowance of one and a half frames.
    EXPECT_NEAR(frames * kDt, 1.25, 1.5 * kDt);
    // Friction every 0.24 s, on 60 fps frames: 0.25, 0.5, 0.75, 1.0 and 1.25 s.
    EXPECT_NEAR(s.body->velocity().z, 7 * std::pow(0.75f, 5), 1e-3);

    s.PressRoll();
    EXPECT_FALSE(s.player->isRolling) << "a roll within the cool-down";
    // With the frame used by PressRoll this makes about 0.47 s since the roll ended, still inside
    // the cool-down; the next 0.1 s takes it to about 0.57 s, past its end.
    s.world.RunFor(0.45);
    EXPECT_FALSE(s.player->canUseRoll);
    s.world.RunFor(0.1);
    EXPECT_TRUE(s.player->canUseRoll);
    s.PressRoll();
    EXPECT_TRUE(s.player->isRolling);
}

TEST(Player, PressingRollDuringARollDoesNothing) {
    PlayerScene s;
    s.PressRoll();
    s.world.StepFrames(20);
    // A restarted clip would put this back near zero, so any later value that is higher proves
    // that the same roll goes on.
    float before = s.animator->GetCurrentStateInfo(0).normalizedTime;
    Vector3 velocity = s.body->velocity();
    s.PressRoll();
    EXPECT_GT(s.animator->GetCurrentStateInfo(0).normalizedTime, before) << "the roll was not restarted";
    // By now one friction tick has cut the speed from 7 to about 5.25, so a second impulse would
    // show. The speed may still drop, hence not an equality.
    EXPECT_LE(glm::length(s.body->velocity()), glm::length(velocity) + 1e-4) << "no second impulse";
}

TEST(Player, ARollWithInputGoesAlongItAndSnapsTheFacingFirst) {
    PlayerScene s;
    s.stick->SetInput(1, 0);
    s.PressRoll();
    // Checked after a single frame: the turn into a roll is immediate, unlike the gradual turn
    // while running.
    EXPECT_NEAR(s.root->transform().forward().x, 1, 1e-4);
    EXPECT_NEAR(s.body->velocity().x, 7, 0.05);
    EXPECT_NEAR(s.body->velocity().z, 0, 1e-3);
}

TEST(Player, StopPlayerEndsARollButTheCoolDownStillFollows) {
    PlayerScene s;
    engine::LogCapture log;
    s.PressRoll();
    s.world.StepFrames(10);
    s.player->StopPlayer(true);
    EXPECT_FALSE(s.player->isRolling);
    EXPECT_TRUE(s.player->stopPlayer());
    EXPECT_EQ(glm::length(s.body->velocity()), 0);
    EXPECT_TRUE(log.Contains("Stop Player: True"));
    s.world.StepFrames(1);
    s.player->StopPlayer(false);
    EXPECT_TRUE(log.Contains("Stop Player: False"));
    // The hold is already lifted here, so only the cool-down can refuse this roll. After a further
    // 0.55 s the same call is accepted.
    s.player->Roll();
    EXPECT_FALSE(s.player->isRolling);
    s.world.RunFor(0.55);
    s.player->Roll();
    EXPECT_TRUE(s.player->isRolling);
}

TEST(Player, AHeldCharacterIgnoresInputAndRollRequests) {
    PlayerScene s;
    s.player->StopPlayer(true);
    s.stick->SetInput(1, 1);
    s.PressRoll();
    s.world.StepFrames(10);
    EXPECT_FALSE(s.player->isRolling);
    // An exact comparison is possible because gravity is off and nothing else may move the body,
    // not even slightly.
    EXPECT_EQ(s.root->transform().position(), Vector3(0, 0, 0));
}

TEST(Player, DamageIsIgnoredDuringARollAndAfterVictory) {
    for (bool won : {false, true}) {
        PlayerScene s;
        if (won) s.player->PlayerWin();
        else s.PressRoll();
        // No causer is given, since a hit from a mine would get through a roll.
        s.player->TakeDamage(25, nullptr);
        EXPECT_FLOAT_EQ(s.life(), 100) << (won ? "won" : "rolling");
        EXPECT_FALSE(s.tinted());
        EXPECT_FALSE(DefaultNamespace::CameraShake::Live()->camShakeActive && DefaultNamespace::CameraShake::Live()->trauma > 0);
    }
}

TEST(Player, VictoryPlaysItsPoseAndHoldsTheCharacter) {
    PlayerScene s;
    s.player->PlayerWin();
    EXPECT_EQ(s.pose(), "BK_Victory");
    EXPECT_TRUE(s.player->stopPlayer());
    EXPECT_FALSE(s.player->playerCanTakeMoreDamage());
}

TEST(Player, TwoQuickHitsKeepTheRedUntilAfterTheSecond) {
    PlayerScene s;
    s.player->TakeDamage(5, nullptr);
    EXPECT_TRUE(s.tinted());
    s.world.RunFor(0.1);
    s.player->TakeDamage(5, nullptr);
    // The tint lasts longer than 0.1 s and at most 0.17 s after a hit. If the first hit's timer
    // still ran, it would have cleared the red before this check at 0.2 s, so the second hit must
    // have restarted it.
    s.world.RunFor(0.1);  // 0.2 s after the first hit
    EXPECT_TRUE(s.tinted());
    s.world.RunFor(0.07);
    EXPECT_FALSE(s.tinted());
    EXPECT_EQ(s.skin->material().color(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(s.skin->sharedMaterial()->color(), (engine::Color{1, 1, 1, 1})) << "the authored material is never tinted";
}

TEST(Player, AnAcceptedHitShakesTheCameraGently) {
    PlayerScene s;
    s.player->TakeDamage(5, nullptr);
    auto* shake = DefaultNamespace::CameraShake::Live();
    ASSERT_TRUE(shake);
    EXPECT_TRUE(shake->camShakeActive);
    // An ordinary hit adds at most 0.02, against about 0.6 for a mine.
    EXPECT_LE(shake->trauma, 0.02f);
    EXPECT_GT(shake->trauma, 0.0f);
}

TEST(Player, WithoutALiveCameraShakeAHitStillCounts) {
    // Built without the rig, so Live() returns null and the hit has to manage without a shake.
    PlayerScene s(false);
    ASSERT_EQ(DefaultNamespace::CameraShake::Live(), nullptr);
    s.player->TakeDamage(10, nullptr);
    EXPECT_FLOAT_EQ(s.life(), 90);
    EXPECT_TRUE(s.tinted());
}

TEST(Player, AMineHurtsEvenDuringARollButADestroyedOneCountsAsNoCauser) {
    PlayerScene s;
    auto* mine = s.world.CreateGameObject("Mine");
    mine->AddComponent<Mine>();
    s.PressRoll();
    // The causer carries a Mine component, and that is what lets the damage through although the
    // roll is still under way.
    s.player->TakeDamage(20, mine);
    EXPECT_FLOAT_EQ(s.life(), 80);
    EXPECT_NEAR(DefaultNamespace::CameraShake::Live()->trauma, 0.6, 0.02);

    // The reference is taken while the mine exists and reads as empty once it is destroyed. No
    // frame is stepped in between, so the roll is still on and dodges the hit, leaving life at 80.
    engine::Ref<engine::GameObject> gone = mine;
    s.world.DestroyImmediate(mine);
    s.player->TakeDamage(20, gone);
    EXPECT_FLOAT_EQ(s.life(), 80) << "the roll dodges a hit whose mine is gone";
}

TEST(Player, DeathShowsTheDefeatPanel) {
    PlayerScene s;
    auto* manager = s.world.CreateGameObject("Derrota")->AddComponent<DefaultNamespace::GameOverManager>();
    engine::GameObject* panel = s.world.CreateGameObject("GameOver", &manager->gameObject());
    // Hidden before the manager's first frame, so the panel found active below was shown by the
    // death. No frame is stepped after the damage: the panel has to appear within the same call.
    panel->SetActive(false);
    manager->GameOver = panel;
    manager->canvasGroup = panel->AddComponent<engine::CanvasGroup>();
    s.world.StepFrames(1);
    s.player->TakeDamage(150, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(manager->isShown());
}

TEST(Player, DeathPlaysItsPosePinsTheBodyAndCriesOnce) {
    PlayerScene s;
    s.stick->SetInput(1, 0);
    s.world.StepFrames(10);
    s.player->TakeDamage(150, nullptr);
    EXPECT_TRUE(s.player->health->IsDead());
    EXPECT_EQ(s.pose(), "BK_Die");
    EXPECT_EQ(glm::length(s.body->velocity()), 0);
    EXPECT_FLOAT_EQ(s.body->drag(), 500);
    EXPECT_EQ(s.cries(), 1);
    // The stick is still pushed to the right through the following 30 frames, so an unchanged
    // position shows that the dead character ignores it.
    Vector3 where = s.root->transform().position();
    s.world.StepFrames(30);
    EXPECT_TRUE(engine::Vec3::Equal(s.root->transform().position(), where));
    s.player->Roll();
    EXPECT_FALSE(s.player->isRolling);
    // A hit on a dead character must not set off the death again, so the cry count stays at 1.
    s.player->TakeDamage(10, nullptr);
    EXPECT_EQ(s.cries(), 1);
}

TEST(Player, DeathDuringARollFreezesTheRollWhereItIs) {
    PlayerScene s;
    s.PressRoll();
    s.world.StepFrames(5);
    auto* mine = s.world.CreateGameObject("Mine");
    mine->AddComponent<Mine>();
    // The causer has to be a mine: a plain hit would be dodged during the roll and the character
    // would live.
    s.player->TakeDamage(500, mine);
    // Longer than the rest of the roll (1.25 s in all) and its cool-down of about half a second
    // together, so on a living character both flags would have changed back.
    s.world.RunFor(2.0);
    EXPECT_TRUE(s.player->isRolling);
    EXPECT_FALSE(s.player->canUseRoll);
}

TEST(Player, TheRigsWholeRotationMapsTheStickPitchIncluded) {
    PlayerScene s;
    // A yaw of -90 turns stick right into +z and stick up into -x, and the pitch of 12 tilts the
    // latter out of the level plane.
    s.rig->transform().SetRotation(engine::Rotation::Euler(12, -90, 0));  // the levels' rig
    s.stick->SetInput(1, 0);
    s.world.StepFrames(3);
    EXPECT_NEAR(s.body->velocity().z, 5, 1e-3) << "stick right runs forward along the level";
    EXPECT_NEAR(s.body->velocity().x, 0, 1e-3);
    s.stick->SetInput(0, 1);
    s.world.StepFrames(3);
    // The vertical part of the tilted direction is dropped and the rest is not stretched back to
    // full length, so the speed is 5 * cos(12°), about 4.89.
    EXPECT_NEAR(s.body->velocity().x, -5 * std::cos(12 * engine::Mathf::Deg2Rad), 1e-3) << "deeper, a little slower";
    EXPECT_NEAR(s.body->velocity().y, 0, 1e-4);
    // Turning takes time, unlike the snap at the start of a roll, so the facing is checked only
    // after two seconds.
    s.world.RunFor(2);
    EXPECT_NEAR(s.root->transform().forward().x, -1, 1e-2) << "it turns toward where it runs";
}

TEST(Player, TheFacingTestHoldsTheBodyWhileTheInputLinesUpWithItsFacing) {
    struct Case {
        // The character starts out facing +z. Input across the facing moves it; input along the
        // facing, whether ahead or behind, holds it in place.
        float stickX, stickY;
        bool moves;
    } cases[] = {{1, 0, true}, {0, 1, false}, {0, -1, false}};
    for (const Case& c : cases) {
        PlayerScene s;
        s.player->waitFullRotation = true;
        s.stick->SetInput(c.stickX, c.stickY);
        s.world.StepFrames(2);
        EXPECT_EQ(glm::length(s.body->velocity()) > 1, c.moves) << c.stickX << ", " << c.stickY;
    }
}

namespace {

// The game's build settings (layers, tags, collisions) for a scene from the content folder, and
// the shared caches emptied afterwards so later tests start clean.
struct GameSettings {
    GameSettings() {
        engine::BuildSettings settings;
        std::string error;
        EXPECT_TRUE(engine::BuildSettings::Load("build.json", settings, error)) << error;
        settings.Apply();
    }
    // Tags, layers and the two caches are shared by the whole test program, so what the
    // constructor applied has to be undone here.
    ~GameSettings() {
        engine::Tags::ResetToDefaults();
        engine::Layers::ResetToDefaults();
        engine::AssetDatabase::Clear();
        engine::TemplateFile::ClearCache();
    }
};

}  // namespace

TEST(Player, WalksThroughTheSandboxCollectingWhatItMeets) {
    // Declared before the world so that it is destroyed after it: the caches are emptied only once
    // the loaded scene is gone.
    GameSettings settings;
    engine::World world;
    engine::SceneLoader loader(world);
    engine::LoadResult loaded = loader.LoadScene("scenes/Sandbox.json");
    ASSERT_TRUE(loaded) << loaded.error;
    auto* player = world.FindFirstObjectOfType<Player>();
    ASSERT_TRUE(player);
    // Fetched through the asset database, so this is the same shared object the scene's player
    // uses, and its bullet count changes as the player collects.
    auto data = engine::AssetDatabase::Get<DefaultNamespace::PlayerData>("assets/player/PlayerData_L2.json");
    auto coins = engine::AssetDatabase::Get<DefaultNamespace::BtcEventAsset>("assets/BtcEvent.json");
    ASSERT_TRUE(data && coins);
    int counted = 0;
    coins->OnGrabBTC.Add("sandbox", [&] { ++counted; });
    world.StepFrames(2);
    // The start value from the level 2 data, which shows that the player refilled the asset on
    // loading.
    EXPECT_EQ(data->currentBullets, 80);

    // Stick right runs along +z, over the coin, the ammunition and the health, up to the dummy.
    world.input().SetAxis("Horizontal", 1);
    world.RunFor(2.5);
    world.input().SetAxis("Horizontal", 0);
    world.StepFrames(2);
    EXPECT_EQ(counted, 1);
    // The 80 bullets at the start plus 20 from the ammunition pickup.
    EXPECT_EQ(data->currentBullets, 100);
    EXPECT_EQ(world.Find("Coin1"), nullptr);
    EXPECT_EQ(world.Find("Ammo"), nullptr);
    EXPECT_EQ(world.Find("Health"), nullptr);
    // The second coin is still there, so the run took only what lay on its path.
    EXPECT_NE(world.Find("Coin2"), nullptr);
    EXPECT_LT(player->transform().position().z, 8.0f);  // the dummy stops it
    // The listener captures a local by reference, and the asset is shared, so it is removed before
    // that local goes out of scope.
    coins->OnGrabBTC.Remove("sandbox");
}

TEST(Player, FallingOutOfTheWorldKillsThePlayerAndHoldsItThere) {
    PlayerScene s;
    engine::LogCapture log;
    // The scene floats by default, so gravity is switched on for the fall. It starts 2 units above
    // the depth limit, and 3 s is ample to pass it.
    s.body->SetUseGravity(true);
    s.root->transform().SetPosition({17, engine::FallLimit::kDefaultDepth + 2, 5.4f});
    s.world.RunFor(3, kDt);
    EXPECT_TRUE(s.player->health->IsDead());
    // A kinematic body is no longer moved by gravity, so the height can be compared exactly two
    // seconds later.
    EXPECT_TRUE(s.body->isKinematic());
    const float y = s.root->transform().position().y;
    s.world.RunFor(2, kDt);
    EXPECT_EQ(s.root->transform().position().y, y) << "held where it fell";
    EXPECT_TRUE(log.Contains("FallLimit: 'Player' fell below the world's depth limit of -100 m"));
    EXPECT_TRUE(log.Contains("): the player dies"));
}

TEST(Player, AnImmuneCharacterTakesNoDamageAtAll) {
    PlayerScene s;
    s.player->SetImmune(true);
    s.player->TakeDamage(30, nullptr);
    EXPECT_FLOAT_EQ(s.life(), 100);
    EXPECT_FALSE(s.tinted());
    // The same hit is repeated once immunity is off and takes life from 100 to 70, which shows
    // that it was the immunity that stopped the first one.
    s.player->SetImmune(false);
    s.player->TakeDamage(30, nullptr);
    EXPECT_FLOAT_EQ(s.life(), 70);
}
