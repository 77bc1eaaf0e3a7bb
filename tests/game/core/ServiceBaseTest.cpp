/*
 * Checks that a service registers with ServiceLocator when it wakes, ahead of ordinary components,
 * and gives up its key when it is destroyed. BarPoolService registers under IBarPool, BarUser
 * looks that key up in its own Awake, and both append to the shared wakes list, so the order of
 * waking can be compared. Creation batches stand for scene loads: Awake calls are held until the
 * batch ends, then run by execution order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "game/core/ServiceBase.h"
#include "game/core/ServiceLocator.h"

using namespace engine;

namespace {

// Shared by the tests that follow, so SetUp empties it before each one.
std::vector<std::string> wakes;

class IBarPool {
public:
    virtual ~IBarPool() = default;
    virtual std::string Owner() const = 0;
};

// Registers with all its interfaces, as the pool services do.
class BarPoolService : public ServiceBase, public IBarPool {
    PB_COMPONENT(BarPoolService)
public:
    using ServiceInterfaces = ServiceInterfaceList<IBarPool>;
    std::string Owner() const override { return gameObject().name(); }
    void Awake() override {
        ServiceBase::Awake();
        wakes.push_back("service " + gameObject().name());
    }

protected:
    void AwakeService() override { ServiceLocator::AddService<BarPoolService>(this, true); }
    void DestroyService() override { ServiceLocator::RemoveService<BarPoolService>(this, true); }
};
PB_REGISTER_COMPONENT(BarPoolService)

// A consumer of default priority reads the service in its own Awake.
class BarUser : public Behaviour {
    PB_COMPONENT(BarUser)
public:
    std::string found;
    void Awake() override {
        IBarPool* pool = ServiceLocator::GetService<IBarPool>();
        found = pool ? pool->Owner() : "none";
        wakes.push_back("user " + gameObject().name());
    }
};
PB_REGISTER_COMPONENT(BarUser)

std::string Current() {
    IBarPool* pool = ServiceLocator::GetService<IBarPool>();
    return pool ? pool->Owner() : "none";
}

struct ServiceBaseTest : ::testing::Test {
    void SetUp() override { wakes.clear(); }
    World world;
};

}  // namespace

TEST_F(ServiceBaseTest, WakesWithManagerPriority) {
    EXPECT_EQ(ServiceBase::kExecutionOrder, -50);
    // The priority must reach the registry under the concrete class, since it is set on
    // ServiceBase and not repeated by BarPoolService.
    const ComponentType* type = ComponentRegistry::Find("BarPoolService");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->executionOrder, -50);
    ASSERT_NE(ComponentRegistry::Find("ServiceBase"), nullptr);
    EXPECT_FALSE(ComponentRegistry::Find("ServiceBase")->create);  // abstract
}

TEST_F(ServiceBaseTest, ConsumerAwakeFindsAServiceMadeAfterItInTheSameLoad) {
    world.BeginCreationBatch();
    // The user is created first, so creation order alone would wake it before the service and it
    // would find none.
    auto* user = world.CreateGameObject("bar")->AddComponent<BarUser>();
    world.CreateGameObject("pool")->AddComponent<BarPoolService>();
    world.EndCreationBatch();
    EXPECT_EQ(wakes, (std::vector<std::string>{"service pool", "user bar"}));
    EXPECT_EQ(user->found, "pool");
    world.StepFrames(2);
    EXPECT_EQ(Current(), "pool");
}

TEST_F(ServiceBaseTest, UnregistersOnDestruction) {
    // Outside a batch the service wakes inside AddComponent, so its key is held at once.
    auto* pool = world.CreateGameObject("pool")->AddComponent<BarPoolService>();
    EXPECT_EQ(Current(), "pool");
    world.Destroy(&pool->gameObject());
    world.StepFrames(1);
    EXPECT_EQ(Current(), "none");
}

TEST_F(ServiceBaseTest, NeverWokenServiceDoesNotUnregisterAnother) {
    auto* live = world.CreateGameObject("live")->AddComponent<BarPoolService>();
    GameObject* sleeping = world.CreateGameObject("sleeping");
    // Made inactive before the component is added, so Awake never runs. Destroying it must skip
    // DestroyService, because removal goes by key and would drop the live service's entry.
    sleeping->SetActive(false);
    sleeping->AddComponent<BarPoolService>();
    world.Destroy(sleeping);
    world.StepFrames(1);
    EXPECT_EQ(Current(), "live");
    world.DestroyImmediate(&live->gameObject());
}

TEST_F(ServiceBaseTest, SceneChangeHandsTheKeyToTheNextScenesService) {
    world.BeginCreationBatch();
    world.CreateGameObject("level1 pool")->AddComponent<BarPoolService>();
    world.EndCreationBatch();
    world.StepFrames(3);

    // The old scene is torn down before the new one wakes, so the new provider is not refused.
    world.UnloadScene(world.activeScene());
    world.SetActiveScene(world.activeScene() + 1);
    world.BeginCreationBatch();
    auto* user = world.CreateGameObject("bar")->AddComponent<BarUser>();
    world.CreateGameObject("level2 pool")->AddComponent<BarPoolService>();
    world.EndCreationBatch();
    world.StepFrames(3);
    EXPECT_EQ(user->found, "level2 pool");
    EXPECT_EQ(Current(), "level2 pool");
    world.UnloadScene(world.activeScene());
    EXPECT_EQ(Current(), "none");
}

TEST_F(ServiceBaseTest, ServiceKeptAcrossLoadsStaysRegistered) {
    auto* pool = world.CreateGameObject("kept pool")->AddComponent<BarPoolService>();
    world.DontDestroyOnLoad(&pool->gameObject());
    // The kept object is no longer in the active scene, so unloading that scene leaves it and its
    // registration alone.
    world.UnloadScene(world.activeScene());
    world.StepFrames(2);
    EXPECT_EQ(Current(), "kept pool");
    world.DestroyImmediate(&pool->gameObject());
    EXPECT_EQ(Current(), "none");
}
