/*
 * Checks a pool service built on PoolBase: an object is made when none is kept, a released one is
 * reused, and a release beyond the kept limit destroys the object. TokenPool forwards GetObject
 * and ReleaseObject to the base's dataPool and counts the base's callbacks, which shows whether a
 * take made a new object or reused one. The fixture wakes the service in a current world, and the
 * tests reach it directly or through ServiceLocator.
 */
#include "game/core/PoolBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "game/core/IPool.h"
#include "game/core/ServiceLocator.h"

using namespace engine;

namespace {

class Token : public Behaviour {
    PB_COMPONENT(Token)
};
PB_REGISTER_COMPONENT(Token)

// A pool service of tokens that writes down what its base asks of it.
class TokenPool : public PoolBase<Token>, public IPool<Token> {
    PB_COMPONENT(TokenPool)
public:
    using ServiceInterfaces = ServiceInterfaceList<IPool<Token>>;
    int made = 0, taken = 0, returned = 0;
    Token* GetObject() override { return dataPool->Take().Get(); }
    void ReleaseObject(Token* t) override { dataPool->Release(Ref<Token>(t)); }

protected:
    void AwakeService() override { ServiceLocator::AddService<TokenPool>(this, true); }
    void DestroyService() override { ServiceLocator::RemoveService<TokenPool>(this, true); }
    Token* CreatePool() override {
        ++made;
        return world().CreateGameObject("Token")->AddComponent<Token>();
    }
    void OnTakeFromPool(Token*) override { ++taken; }
    void OnReturnToPool(Token*) override { ++returned; }
};
PB_REGISTER_COMPONENT(TokenPool)

struct PoolBaseTest : ::testing::Test {
    World world;
    TokenPool* service = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        service = world.CreateGameObject("Pool")->AddComponent<TokenPool>();
    }
    // The locator's entries can outlive the fixture's world, so the key is cleared by type; no
    // provider is passed, since a test may already have destroyed the service.
    void TearDown() override { ServiceLocator::RemoveService<TokenPool>(nullptr, true); }
};

}  // namespace

TEST_F(PoolBaseTest, RegistersAndReusesAGivenBackObject) {
    IPool<Token>* pool = ServiceLocator::GetService<IPool<Token>>();
    ASSERT_EQ(pool, service);
    Token* first = pool->GetObject();
    EXPECT_EQ(service->made, 1);
    EXPECT_EQ(service->taken, 1);
    pool->ReleaseObject(first);
    EXPECT_EQ(service->returned, 1);
    EXPECT_EQ(pool->GetObject(), first);
    EXPECT_EQ(service->made, 1) << "no new object for a take after a give-back";
    EXPECT_EQ(service->taken, 2);
}

TEST_F(PoolBaseTest, KeepsFiftyAndDestroysTheFiftyFirst) {
    std::vector<Ref<Token>> out;
    for (int i = 0; i < 51; ++i) out.emplace_back(service->GetObject());
    for (auto& t : out) service->ReleaseObject(t.Get());
    // Fifty releases fill the pool and the 51st token is destroyed; the step lets that destruction
    // take effect before the handles are counted.
    world.Step(1.0f / 60);
    int alive = 0;
    for (auto& t : out) alive += t ? 1 : 0;
    EXPECT_EQ(alive, 50);
    EXPECT_TRUE(out.back().IsNull());
}

TEST_F(PoolBaseTest, DestroyingTheServiceDestroysWhatItKeepsAndNotWhatIsOut) {
    Ref<Token> kept(service->GetObject());
    // This token is not released, so it is not among those the pool keeps and outlives the
    // service.
    Ref<Token> out(service->GetObject());
    service->ReleaseObject(kept.Get());
    world.Destroy(&service->gameObject());
    world.Step(1.0f / 60);
    EXPECT_TRUE(kept.IsNull());
    EXPECT_FALSE(out.IsNull());
    EXPECT_EQ(ServiceLocator::GetService<IPool<Token>>(), nullptr);
}
