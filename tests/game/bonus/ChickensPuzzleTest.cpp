/*
 * Plays the backyard puzzle in which scared chickens run from pen to pen until the whole flock
 * belongs to one, which earns a single coin. Make builds the player, pens, flock and puzzle; Scare
 * moves the player into a chicken's sphere and away again. A chicken counts for its new pen as
 * soon as it starts to run, not when it arrives, so counts and eventFinished can be read right
 * after Scare. The coin comes 1.2 s later, which is why several tests step the world in exact
 * frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/bonus/Chicken.h"
#include "game/bonus/ChickensPuzzle.h"
#include "tests/game/GameContent.h"

using engine::Vec3;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A backyard: a character, pens and a flock built the way Level_2's "Gallinas_Patio" is.
class ChickensPuzzleTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    engine::World world;
    engine::GameObject* player = nullptr;
    ChickensPuzzle* puzzle = nullptr;
    std::vector<Chicken*> flock;
    engine::AudioSource* jingle = nullptr;

    void SetUp() override {
        // Chickens may choose among several pens, and a fixed seed makes those choices the same in
        // every run.
        engine::Random::InitState(2);
        world.MakeCurrent();
    }
    void Make(const std::vector<Vector3>& pens, const std::vector<Vector3>& chickens) {
        world.BeginCreationBatch();
        player = world.CreateGameObject("Player");
        player->SetTag("Player");
        player->SetLayer(engine::Layers::NameToLayer("Player"));
        // The resting place, far outside every chicken's sphere in these tests, so nobody runs
        // until Scare is called.
        player->transform().SetPosition(Vector3(-30, 0, -30));
        // Kinematic, so that only the tests move the player and no fall or push shifts the
        // distances.
        player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter(Vector3(0, 0.9f, 0));

        // The coin template sits under an inactive parent. That keeps it out of the tag search in
        // Coins(), which therefore counts only coins the puzzle has brought out.
        engine::GameObject* prototypes = world.CreateGameObject("Prototipos");
        prototypes->SetActive(false);
        engine::GameObject* coin = world.CreateGameObject("BTC", prototypes);
        coin->SetTag("Coin");

        engine::GameObject* root = world.CreateGameObject("Gallinas_Patio");
        jingle = root->AddComponent<engine::AudioSource>();
        // Off, so that a playing jingle can only come from the reward.
        jingle->SetPlayOnAwake(false);
        jingle->SetClip(engine::AudioClip::Make("jingle", 1));
        engine::GameObject* pensRoot = world.CreateGameObject("Corrales", root);
        // The number in the name is the pen's index in CountAt: h0 is pen 0.
        for (size_t i = 0; i < pens.size(); ++i)
            world.CreateGameObject("h" + std::to_string(i), pensRoot)->transform().SetPosition(pens[i]);
        engine::GameObject* flockRoot = world.CreateGameObject("Gallinas", root);
        auto controller = engine::AnimatorControllerAsset::LoadFile(std::string(PB_CONTENT_DIR) + "/assets/animators/Chicken.json");
        flock.clear();
        for (size_t i = 0; i < chickens.size(); ++i) {
            engine::GameObject* c = world.CreateGameObject("k" + std::to_string(i), flockRoot);
            c->SetLayer(engine::Layers::NameToLayer("Sensor"));
            c->transform().SetPosition(chickens[i]);
            c->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            auto* sphere = c->AddComponent<engine::SphereCollider>();
            sphere->SetIsTrigger(true);
            // The distance at which a chicken takes fright. Scare stops 1.5 m from the centre,
            // well inside it.
            sphere->SetRadius(2.5f);
            c->AddComponent<engine::Animator>()->SetController(controller);
            flock.push_back(c->AddComponent<Chicken>());
        }
        // Added when pens and flock are complete and given its references before the batch ends,
        // because it assigns each chicken to a pen when it starts.
        puzzle = root->AddComponent<ChickensPuzzle>();
        puzzle->pointParent = &pensRoot->transform();
        puzzle->chickensParent = &flockRoot->transform();
        puzzle->player = &player->transform();
        puzzle->bitCoin = engine::TemplateRef(coin);
        puzzle->bitCoinWinSource = jingle;
        world.EndCreationBatch();
        world.Step(kFrame);
    }
    std::vector<engine::GameObject*> Coins() const { return world.FindGameObjectsWithTag("Coin"); }
    // The character walks up to a chicken (inside its sphere) and then off out of the way.
    void Scare(Chicken* c) {
        player->transform().SetPosition(c->transform().position() + Vector3(-1.5f, 0, 0));
        // A few physics steps are needed for the overlap to be noticed before the player leaves
        // again.
        world.StepFrames(3);
        player->transform().SetPosition(Vector3(-30, 0, -30));
    }
};

TEST_F(ChickensPuzzleTest, ChickensStartInTheirNearestPen) {
    // The first chicken stands about 2.1 m from pen 0 and the second about 2.2 m, while the third
    // is about 2.1 m from pen 3; every other pen is 10 m away or more.
    Make({Vector3(-6, 0, 28), Vector3(6, 0, 28), Vector3(-6, 0, 42), Vector3(6, 0, 42)},
         {Vector3(-5.5f, 0, 30), Vector3(-4, 0, 27), Vector3(5.5f, 0, 40)});
    EXPECT_EQ(puzzle->CountAt(0), 2);
    EXPECT_EQ(puzzle->CountAt(3), 1);
    EXPECT_EQ(puzzle->CountAt(1), 0);
    EXPECT_EQ(flock[0]->lastPoint(), &world.Find("h0")->transform());
    // Gathered from the start, yet nothing is given before a chicken has moved.
    EXPECT_FALSE(puzzle->eventFinished());
}

TEST_F(ChickensPuzzleTest, TheCoinComesOnlyWhenTheWholeFlockBelongsToOnePenAndOnlyOnce) {
    // Two pens far apart: a scared chicken can only run to the other one.
    Make({Vector3(0, 0, 0), Vector3(0, 0, 20)}, {Vector3(0.5f, 0, 0), Vector3(-0.5f, 0, 0.5f), Vector3(0.3f, 0, 20)});
    player->transform().SetPosition(Vector3(-30, 0, -30));
    Scare(flock[2]);  // it leaves pen 1 for pen 0: all three at pen 0
    EXPECT_EQ(puzzle->CountAt(0), 3);
    EXPECT_TRUE(puzzle->eventFinished());
    EXPECT_TRUE(Coins().empty());
    // The wait began somewhere in Scare's three frames. At this point at most 1.2 s less one frame
    // has passed, so no coin may exist; six frames later at least 1.2 s and two frames have
    // passed, so it must.
    world.RunFor(1.2 - 4 * kFrame);
    EXPECT_TRUE(Coins().empty());
    world.RunFor(6 * kFrame);
    ASSERT_EQ(Coins().size(), 1u);
    // The coin appears over the pen the flock chose, pen 0, raised by 0.89 m.
    EXPECT_TRUE(Vec3::Equal(Coins()[0]->transform().position(), Vector3(0, 0.89f, 0)));
    EXPECT_TRUE(jingle->isPlaying());

    // Further runs never bring a second coin.
    world.RunFor(8);
    // By now the runner has had 8 s to settle. Scaring another one breaks up the flock, and a
    // finished puzzle has to ignore that.
    Scare(flock[0]);
    world.RunFor(2);
    EXPECT_EQ(Coins().size(), 1u);
}

TEST_F(ChickensPuzzleTest, TwoAtOnePenAndOneElsewhereGiveNothing) {
    // Whichever pen the first chicken flees to, it joins one other there and the third stays
    // alone, so the outcome does not hang on the random choice.
    Make({Vector3(0, 0, 0), Vector3(0, 0, 20), Vector3(20, 0, 0)}, {Vector3(0.5f, 0, 0), Vector3(0, 0, 19), Vector3(20, 0, 1)});
    Scare(flock[0]);
    world.RunFor(2);
    int total = 0;
    // A run moves a chicken from one count to another; a sum other than 3 would mean that one was
    // lost or counted twice.
    for (auto [pen, count] : puzzle->pointsChickenAccum()) total += count;
    EXPECT_EQ(total, 3);
    EXPECT_FALSE(puzzle->eventFinished());
    EXPECT_TRUE(Coins().empty());
}

TEST_F(ChickensPuzzleTest, AScaredChickenRunsToItsPenAndStopsThere) {
    Make({Vector3(0, 0, 0), Vector3(0, 0, 20)}, {Vector3(0.5f, 0, 0), Vector3(0, 0, 20)});
    Scare(flock[0]);
    EXPECT_TRUE(flock[0]->isRunning());
    EXPECT_TRUE(flock[0]->GetComponent<engine::Animator>()->GetBool("Running"));
    // The goal is already its last point while it is still running.
    EXPECT_EQ(flock[0]->lastPoint(), &world.Find("h1")->transform());
    // The run is about 20 m, so this is ample time, and it must stop near the pen instead of
    // circling it.
    world.RunFor(12);
    EXPECT_FALSE(flock[0]->isRunning());
    EXPECT_LE(Vec3::HorizontalDistance(flock[0]->transform().position(), Vector3(0, 0, 20)), 0.7f);
}

TEST_F(ChickensPuzzleTest, ThePuzzleLeftDuringTheRewardWaitGivesNothing) {
    Make({Vector3(0, 0, 0), Vector3(0, 0, 20)}, {Vector3(0.5f, 0, 0), Vector3(0.3f, 0, 20)});
    Scare(flock[1]);
    ASSERT_TRUE(puzzle->eventFinished());
    // The puzzle's object is the root, so pens and flock go with it. The coin template lives
    // outside it and survives, so a wait still running would have something to bring out.
    world.DestroyImmediate(&puzzle->gameObject());
    world.RunFor(2);
    EXPECT_TRUE(Coins().empty());
}

}  // namespace
