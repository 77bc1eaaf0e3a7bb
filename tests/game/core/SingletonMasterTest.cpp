/*
 * Checks a singleton base for components: the first to wake becomes Instance, and a later one
 * marks its own GameObject for destruction while the first lives. With dontDestroyOnLoad set, a
 * root object moves to the kept scene and survives scene unloads. Instance reads as empty once its
 * component is destroyed, which lets the next one take over without a reset. Make builds a Keeper
 * inside a creation batch, so its settings are in place before it wakes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/SingletonMaster.h"

using namespace engine;

namespace {

class Keeper : public Save::SingletonMaster<Keeper> {
    PB_COMPONENT(Keeper)
public:
    int ownSteps = 0;
    void Awake() override {
        // The base call claims Instance or marks this object for destruction, but it returns
        // normally either way, so a subclass's later steps need to allow for being a duplicate.
        SingletonMaster::Awake();
        ++ownSteps;  // runs for a duplicate too
    }
};
PB_REGISTER_COMPONENT(Keeper)

class FieldNames : public Fields {
public:
    std::vector<std::string> names;

protected:
    void OnField(const char* name, void*, const FieldOps&) override { names.emplace_back(name); }
};

struct SingletonMasterTest : ::testing::Test {
    World world;

    Keeper* Make(const std::string& name, bool keep = true) {
        // The batch delays Awake until dontDestroyOnLoad has been set; without it AddComponent
        // would wake the Keeper with the default value.
        world.BeginCreationBatch();
        auto* k = world.CreateGameObject(name)->AddComponent<Keeper>();
        k->dontDestroyOnLoad = keep;
        world.EndCreationBatch();
        return k;
    }
};

}  // namespace

TEST_F(SingletonMasterTest, AuthoredFieldKeepsByDefault) {
    Keeper k;
    EXPECT_TRUE(k.dontDestroyOnLoad);
    FieldNames names;
    k.Describe(names);
    EXPECT_EQ(names.names, (std::vector<std::string>{"dontDestroyOnLoad"}));
}

TEST_F(SingletonMasterTest, InstanceSurvivesUnloadingTheActiveScene) {
    Keeper* k = Make("save");
    EXPECT_EQ(Keeper::Instance.Get(), k);
    EXPECT_EQ(k->gameObject().scene(), kKeptScene);
    world.StepFrames(2);
    world.UnloadScene(world.activeScene());
    world.StepFrames(2);
    EXPECT_EQ(Keeper::Instance.Get(), k);
}

TEST_F(SingletonMasterTest, SecondInstanceDestroysItsOwnObject) {
    Keeper* first = Make("first");
    world.StepFrames(1);
    Keeper* second = Make("second");
    // Taken while the duplicate still exists; the raw pointer second must not be used after the
    // next frame step.
    Ref<GameObject> secondObject(&second->gameObject());
    EXPECT_EQ(second->ownSteps, 1);          // the subclass's steps ran for the duplicate
    EXPECT_TRUE(secondObject);               // gone at the end of the frame, not at once
    EXPECT_TRUE(secondObject->isDestroying());
    EXPECT_NE(secondObject->scene(), kKeptScene);
    world.StepFrames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(Keeper::Instance.Get(), first);
}

TEST_F(SingletonMasterTest, DuplicateInTheSameLoadLeavesTheFirstInHierarchyOrder) {
    world.BeginCreationBatch();
    auto* a = world.CreateGameObject("a")->AddComponent<Keeper>();
    auto* b = world.CreateGameObject("b")->AddComponent<Keeper>();
    world.EndCreationBatch();
    Ref<Keeper> bRef(b);
    world.StepFrames(1);
    // Both have the same execution order, so a, created first, wakes first and b is the duplicate.
    EXPECT_EQ(Keeper::Instance.Get(), a);
    EXPECT_FALSE(bRef);
}

TEST_F(SingletonMasterTest, ReadsAsNoneOnceDestroyedAndTheNextOneTakesOver) {
    Keeper* k = Make("save");
    world.Destroy(&k->gameObject());
    EXPECT_EQ(Keeper::Instance.Get(), k);  // still live this frame
    world.StepFrames(1);
    EXPECT_FALSE(Keeper::Instance);
    EXPECT_EQ(Keeper::Instance.Get(), nullptr);
    Keeper* next = Make("next save");
    EXPECT_EQ(Keeper::Instance.Get(), next);
    EXPECT_FALSE(next->gameObject().isDestroying());
}

TEST_F(SingletonMasterTest, NotKeptGoesWithItsSceneAndTheNextScenesInstanceTakesOver) {
    Keeper* k = Make("level1 shake", false);
    EXPECT_EQ(k->gameObject().scene(), world.activeScene());
    world.StepFrames(2);
    world.UnloadScene(world.activeScene());
    // UnloadScene destroys at once, so no frame step is needed before the handle reads empty.
    EXPECT_FALSE(Keeper::Instance);
    world.SetActiveScene(world.activeScene() + 1);
    Keeper* next = Make("level2 shake", false);
    world.StepFrames(2);
    EXPECT_EQ(Keeper::Instance.Get(), next);
}

TEST_F(SingletonMasterTest, OnAChildItIsNotKeptAndTheWorldWarns) {
    LogCapture log;
    GameObject* rig = world.CreateGameObject("camera rig");
    world.BeginCreationBatch();
    auto* k = world.CreateGameObject("shake", rig)->AddComponent<Keeper>();
    world.EndCreationBatch();
    // It still becomes the instance: being a child blocks just the move to the kept scene, so it
    // goes with the rig's scene.
    EXPECT_EQ(Keeper::Instance.Get(), k);
    EXPECT_TRUE(log.Contains("shake"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    world.UnloadScene(world.activeScene());
    EXPECT_FALSE(Keeper::Instance);
}
