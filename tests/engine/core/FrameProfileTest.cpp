/*
 * Checks that the frame profiler charges time to the right stage, that its table names the stages,
 * and that measuring does not change the simulation. The first test combines physics with a
 * component that spins in Update, which gives that stage a known lower bound. The second steps two
 * equally built worlds, one of them profiled, and compares their state hashes. A world's profile()
 * is null until profiling is enabled and again after it is disabled.
 */
#include "engine/core/FrameProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Keeps the clock busy for a while in Update (a spin, not a sleep: the frame itself takes the time).
class SlowUpdate : public Behaviour {
    PB_COMPONENT(SlowUpdate)
public:
    void Update() override {
        // These 1500 microseconds are the 1.5e-3 s that the test expects as the least mean of
        // Update. A steady clock never runs backwards, so the spin cannot be cut or stretched by a
        // clock change.
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(1500);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
};
PB_REGISTER_COMPONENT(SlowUpdate)

// A ball falling onto a floor: physics with contacts.
void Build(World& world) {
    GameObject* floor = world.CreateGameObject("Floor");
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(10, 1, 10));
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform().SetPosition(Vector3(0, 1.2f, 0));
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
}

}  // namespace

TEST(FrameProfile, ChargesEachStageItsOwnTimeAndTheTableNamesThem) {
    World world;
    Build(world);
    world.CreateGameObject("Slow")->AddComponent<SlowUpdate>();
    EXPECT_EQ(world.profile(), nullptr) << "off unless asked for";
    world.EnableProfile(true);
    // This reference is read only while profiling is on; the last check after disabling asks the
    // world again.
    FrameProfile& p = *world.profile();
    world.StepFrames(6);
    EXPECT_EQ(p.frames(), 6u);
    EXPECT_GE(p.MeanSeconds(FrameStage::Update), 1.5e-3);
    EXPECT_LT(p.MeanSeconds(FrameStage::LateUpdate), p.MeanSeconds(FrameStage::Update));
    double stages = 0;
    for (FrameStage s : {FrameStage::Start, FrameStage::FixedSteps, FrameStage::Update, FrameStage::Resumptions,
                         FrameStage::Advance, FrameStage::LateUpdate, FrameStage::DrawAndEndOfFrame, FrameStage::FrameEnd})
        stages += p.TotalSeconds(s);
    // The small allowance covers rounding in the floating-point sum.
    EXPECT_LE(stages, p.FrameTotalSeconds() + 1e-9) << "the numbered stages add up to no more than the frame";
    // The bound from the other side: less than a tenth of the frame time may go uncharged.
    EXPECT_GT(stages, 0.9 * p.FrameTotalSeconds());
    // The physics parts are summed separately because their time already lies within FixedSteps;
    // adding them to the sum above would count it twice.
    double physics = 0;
    for (FrameStage s : {FrameStage::PhysicsSync, FrameStage::PhysicsStep, FrameStage::PhysicsWriteBack,
                         FrameStage::PhysicsContacts}) {
        EXPECT_GT(p.TotalSeconds(s), 0.0) << FrameProfile::Label(s);
        physics += p.TotalSeconds(s);
    }
    EXPECT_LE(physics, p.TotalSeconds(FrameStage::FixedSteps) + 1e-9) << "physics' parts are inside stage 2";
    EXPECT_GE(p.MaxSeconds(FrameStage::Update), p.MeanSeconds(FrameStage::Update));

    const std::string table = p.Table();
    EXPECT_NE(table.find("over 6 frames"), std::string::npos) << table;
    // Relies on the stage values running from 0 to kStages - 1 without gaps.
    for (size_t i = 0; i < FrameProfile::kStages; ++i)
        EXPECT_NE(table.find(FrameProfile::Label(static_cast<FrameStage>(i))), std::string::npos) << table;
    EXPECT_NE(table.find("whole frame"), std::string::npos) << table;

    world.EnableProfile(false);
    EXPECT_EQ(world.profile(), nullptr);
}

TEST(FrameProfile, AProfiledRunKeepsItsStateHash) {
    World plain, profiled;
    Build(plain);
    Build(profiled);
    profiled.EnableProfile(true);
    plain.StepFrames(90);
    profiled.StepFrames(90);
    // Both worlds are built and stepped alike, so the profiler is the only difference that could
    // move the hash.
    EXPECT_EQ(StateHasher::HashWorld(plain), StateHasher::HashWorld(profiled));
}
