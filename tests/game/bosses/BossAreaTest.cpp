/*
 * Tests the entrance to a boss arena. When the player enters, the gate shuts behind him, the
 * enemies' zone is cleared and the camera leaves him, flies to a viewpoint, pauses and flies back.
 * During the pause a messenger figure may smoke, run off and be removed. MakeArena's flag leaves
 * that cinematic out, which gives a plain two-second pause. The tests measure each stage from the
 * moment `started` turns true, so the timings add up from the flight, clip and pause lengths set
 * in MakeArena.
 */
#include "game/bosses/BossArea.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bosses/BossLevel1.h"
#include "tests/game/bosses/BossTestRig.h"

using namespace engine;
using BossesTest::BossRig;
using DefaultNamespace::BossArea;
using DefaultNamespace::BossLevel1;

namespace {

// The arena entrance of Level_1 in small: the entrance box, the gate behind it, the zone to clear,
// the camera rig and its viewpoint, El Tuerto and the cinematic figure with its smoke clip.
class BossAreaTest : public BossRig {
protected:
    BossArea* area = nullptr;
    BossLevel1* boss = nullptr;
    GameObject* rig = nullptr;
    GameObject* figure = nullptr;
    Animator* figureAnimator = nullptr;
    EnemiesDieArea* zone = nullptr;
    // The camera has to come back to exactly this point, so it must differ clearly from the
    // viewpoint.
    const Vector3 rigHome{0, 3, -10};
    const Vector3 viewpoint{14, 7, 10};

    // True skips the figure's smoke and run; false plays them.
    void MakeArena(bool jumpAnimations) {
        // Far in front of the entrance, so that nothing starts before Enter.
        MakePlayer(Vector3(0, 0, -20));
        MakeBossBar();
        boss = MakeBoss<BossLevel1>(Vector3(0, 0, 15), 400, "Boss_Tuerto");
        rig = world.CreateGameObject("CameraRig");
        rig->transform().SetPosition(rigHome);
        auto* follow = rig->AddComponent<Script::CameraFollow>();
        GameObject* place = world.CreateGameObject("CamaraJefe");
        place->transform().SetPosition(viewpoint);
        place->transform().SetRotation(Rotation::Euler(14, -35, 0));
        figure = world.CreateGameObject("Mensajero");
        figure->transform().SetPosition(Vector3(3, 0, 18));
        figure->transform().SetRotation(Rotation::Euler(0, 180, 0));
        GameObject* model = world.CreateGameObject("Model", figure);
        // The animator sits on a child while position and rotation are read from the figure
        // itself, so a run that moved only the model would be noticed.
        figureAnimator = model->AddComponent<Animator>();
        figureAnimator->SetController(
            AnimatorControllerAsset::LoadFile(std::string(PB_TEST_FIXTURES) + "/animators/Mensajero.json"));
        GameObject* zoneObject = world.CreateGameObject("ZonaLimpieza");
        zoneObject->AddComponent<BoxCollider>()->SetIsTrigger(true);
        zone = zoneObject->AddComponent<EnemiesDieArea>();

        world.BeginCreationBatch();
        GameObject* entrance = world.CreateGameObject("EntradaArena");
        entrance->transform().SetPosition(Vector3(0, 1.5f, 3));
        auto* trigger = entrance->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        // Two metres deep around z = 3, so it reaches from z = 2 to z = 4, and Enter puts the
        // player at its middle.
        trigger->SetSize(Vector3(8, 3, 2));
        GameObject* gate = world.CreateGameObject("Porton");
        gate->transform().SetPosition(Vector3(0, 1.5f, -1));
        auto* block = gate->AddComponent<BoxCollider>();
        block->SetSize(Vector3(8, 3, 1));
        // Open until the sequence starts. The gate stands around z = -1, behind a player who has
        // reached the entrance.
        block->SetEnabled(false);
        // Added inside the batch, so that all the references below are set before its first frame.
        area = entrance->AddComponent<BossArea>();
        area->siteTrigger = trigger;
        area->siteBlock = block;
        area->bossLevel1 = boss;
        area->enemiesDieArea = zone;
        area->cameraFollow = follow;
        area->cameraPlace = &place->transform();
        area->timeToTeleportCamera = 1.5f;
        area->jumpAnimations = jumpAnimations;
        area->bossAnimation = figureAnimator;
        // The clip's length sets how long the smoke lasts before the run: 2.5 s.
        area->clips = {AnimationClip::Make("Smoke_Mensajero", 2.5f)};
        area->escapeVelocity = 6;
        world.EndCreationBatch();
        world.StepFrames(2);
    }
    void Enter() { MovePlayer(Vector3(0, 0, 3)); }
};

}  // namespace

TEST_F(BossAreaTest, WithoutTheCinematicTheCameraFliesPausesAndComesBack) {
    MakeArena(true);
    Enter();
    ASSERT_TRUE(RunUntil([&] { return area->started(); }, 0.2));
    // Taken once the sequence has begun, so the wait for the trigger does not count towards the
    // stage times.
    double start = world.time().time;
    EXPECT_TRUE(area->siteBlock->enabled());
    // The entrance is off once used, so walking through it again can't start a second sequence.
    EXPECT_FALSE(area->siteTrigger->enabled());
    EXPECT_FALSE(area->cameraFollow->allowToUpdate);
    EXPECT_FALSE(zone->gameObject().activeSelf()) << "the zone was cleared";
    ASSERT_TRUE(RunUntil([&] { return Vec3::Distance(rig->transform().position(), viewpoint) < 1e-4f; }, 2));
    EXPECT_NEAR(world.time().time - start, 1.5, 0.05);
    // About 3.4 s after the start, still inside the pause that ends at 1.5 + 2 = 3.5 s.
    world.RunFor(1.9, kFrame);
    EXPECT_LT(Vec3::Distance(rig->transform().position(), viewpoint), 1e-4f) << "the plain pause of 2 s";
    ASSERT_TRUE(RunUntil([&] { return area->finished(); }, 2));
    // 1.5 s there, 2 s of pause and 1.5 s back.
    EXPECT_NEAR(world.time().time - start, 5.0, 0.05);
    EXPECT_LT(Vec3::Distance(rig->transform().position(), rigHome), 1e-5f) << "back exactly where it was";
    // Following resumes only at the end; earlier it would pull against the flight.
    EXPECT_TRUE(area->cameraFollow->allowToUpdate);
    EXPECT_TRUE(figureAnimator->GetCurrentStateInfo(0).IsName("Idle")) << "no state was played";
    EXPECT_FALSE(figure->isDestroying());
    // Nothing in this arena is more than about 40 m from the boss, so a radius of 500 reaches the
    // player wherever he stands.
    EXPECT_FLOAT_EQ(boss->detectionTrigger->thisCollider()->radius(), 500);
}

TEST_F(BossAreaTest, TheCinematicSmokesRunsOffAndRemovesTheFigure) {
    MakeArena(false);
    // The figure is destroyed during the test. A Ref then reads as null, whereas the raw pointer
    // would dangle.
    Ref<GameObject> figureRef(figure);
    Enter();
    ASSERT_TRUE(RunUntil([&] { return area->started(); }, 0.2));
    double start = world.time().time;
    ASSERT_TRUE(RunUntil([&] { return figureAnimator->GetCurrentStateInfo(0).IsName("Smoke"); }, 2));
    EXPECT_NEAR(world.time().time - start, 1.5, 0.05);
    ASSERT_TRUE(RunUntil([&] { return figureAnimator->GetCurrentStateInfo(0).IsName("Run"); }, 3));
    EXPECT_NEAR(world.time().time - start, 4.0, 0.05) << "the smoke clip's 2.5 s";
    world.RunFor(0.2, kFrame);  // it has turned to its way out
    Vector3 from = figure->transform().position();
    world.RunFor(2, kFrame);
    // Two seconds at the escapeVelocity of 6 give 12 m.
    EXPECT_NEAR(Vec3::Distance(figure->transform().position(), from), 12, 0.3) << "6 m/s";
    // It first faced 180 degrees, so it has turned by 150 to its way out.
    EXPECT_LT(Rotation::Angle(figure->transform().rotation(), Rotation::Euler(0, 330, 0)), 0.1f);
    ASSERT_TRUE(RunUntil([&] { return area->finished(); }, 3));
    // Flight, smoke, run and the flight back, in that order.
    EXPECT_NEAR(world.time().time - start, 8.5, 0.05) << "1.5 + 2.5 + 3 + 1.5";
    EXPECT_TRUE(figureRef.IsNull());
}

TEST_F(BossAreaTest, TwoPlayerCollidersEnteringTogetherStartItOnce) {
    MakeArena(false);
    // A second collider with the Player tag, as a child of the player's own object.
    GameObject* second = world.CreateGameObject("Hombro", &testPlayer()->gameObject());
    second->SetTag("Player");
    auto* capsule = second->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetCenter(Vector3(0, 1.2f, 0));
    world.StepFrames(1);
    // Both colliders reach the entrance in one physics step: two contacts in a row.
    area->OnTriggerEnter(*testPlayer()->gameObject().GetComponent<CapsuleCollider>());
    // Comes with no frame in between, so the first call must already have marked the sequence as
    // started; switching the entrance off in a later step would be too late.
    area->OnTriggerEnter(*capsule);
    ASSERT_TRUE(RunUntil([&] { return figureAnimator->GetCurrentStateInfo(0).IsName("Run"); }, 5));
    world.RunFor(0.2, kFrame);
    Vector3 from = figure->transform().position();
    world.RunFor(1, kFrame);
    // Two runs would each move the figure and bring it about 12 m in this second.
    EXPECT_NEAR(Vec3::Distance(figure->transform().position(), from), 6, 0.3) << "one run, not two on one figure";
    ASSERT_TRUE(RunUntil([&] { return area->finished(); }, 4));
    EXPECT_LT(Vec3::Distance(rig->transform().position(), rigHome), 1e-5f);
}
