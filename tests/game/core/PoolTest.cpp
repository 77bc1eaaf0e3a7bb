/*
 * Checks a pool that wraps objects made by a Factory, hands out an inactive one on request and
 * takes it back when the object raises OnReturnToPool. The factory makes objects from the template
 * under the shelf's transform, and the pool keeps the wrappers in creation order, which decides
 * the object handed out next. An optional owner is tied to the wrapper by a handler on
 * OnDestroyed, and both the owner's end and the object's return must drop that handler.
 */
#include "game/core/Pool.h"

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "game/core/IOwnerDestroyable.h"
#include "game/core/IPoolable.h"

using namespace engine;
using Brakka::Pool::Pool;
using Brakka::Pool::Factory::Factory;
using Brakka::Pool::Interfaces::IOwnerDestroyable;
using Brakka::Pool::Interfaces::IPoolable;

namespace {

class Coin : public Behaviour, public IPoolable<Coin> {
    PB_COMPONENT(Coin)
public:
    // The coin starts its own return: the pool learns of it through this event, not through a call
    // on the pool.
    void Done() { OnReturnToPool.Invoke(this); }
};
PB_REGISTER_COMPONENT(Coin)

struct Owner : IOwnerDestroyable {
    void Die() { OnDestroyed.Invoke(this); }
};

struct PoolTest : ::testing::Test {
    World world;
    GameObject* shelf = nullptr;
    Coin* original = nullptr;
    // Differs from the shelf's position (10, 0, 0), so a reset to the parent's place would be told
    // apart from a reset to home.
    const Vector3 home{1, 2, 3};

    void SetUp() override {
        world.MakeCurrent();
        shelf = world.CreateGameObject("Shelf");
        shelf->transform().SetPosition(Vector3(10, 0, 0));
        GameObject* templ = world.CreateGameObject("CoinTemplate");
        original = templ->AddComponent<Coin>();
    }
    Factory<Coin> MakeFactory() { return Factory<Coin>(original, &shelf->transform(), home); }
    static int Active(const Pool<Coin>& pool) {
        int n = 0;
        for (auto& w : pool.objects()) n += w->IsActive() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(PoolTest, AnInitialStockIsMadeInactiveAndNamedAfterTheTemplateClass) {
    Pool<Coin> pool(3, MakeFactory());
    ASSERT_EQ(pool.objects().size(), 3u);
    for (auto& w : pool.objects()) {
        EXPECT_FALSE(w->IsActive());
        EXPECT_FALSE(w->PooledObject()->gameObject().activeSelf());
        EXPECT_EQ(w->PooledObject()->gameObject().name(), "Monster_Coin");
        EXPECT_EQ(w->PooledObject()->transform().parent(), &shelf->transform());
    }
}

TEST_F(PoolTest, GrowsByHalfPlusOneWhenEveryObjectIsOut) {
    Pool<Coin> pool(3, MakeFactory());
    for (int i = 0; i < 3; ++i) pool.GetObject();
    // With all three out, the pool grows by 3 / 2 + 1 = 2 to five; the last new object goes out
    // and the one at index 3 stays in stock.
    Coin* fourth = pool.GetObject();
    ASSERT_EQ(pool.objects().size(), 5u);
    EXPECT_EQ(Active(pool), 4);
    EXPECT_FALSE(pool.objects()[3]->IsActive());
    EXPECT_EQ(pool.objects()[4]->PooledObject(), fourth);
    EXPECT_TRUE(fourth->gameObject().activeSelf());
}

TEST_F(PoolTest, AnEmptyPoolMakesExactlyOneAndHandsItOut) {
    Pool<Coin> pool(0, MakeFactory());
    // 0 / 2 + 1 = 1, so the growth rule also works from an empty pool.
    Coin* coin = pool.GetObject();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(pool.objects().size(), 1u);
    EXPECT_TRUE(pool.objects()[0]->IsActive());
}

TEST_F(PoolTest, AReturnedObjectIsResetAndTheEarliestKeptGoesOutFirst) {
    Pool<Coin> pool(3, MakeFactory());
    Coin* a = pool.GetObject();
    Coin* b = pool.GetObject();
    a->transform().SetParent(nullptr);
    a->transform().SetPosition(Vector3(-5, 0, 7));
    a->transform().SetRotation(Rotation::Euler(0, 90, 0));
    b->Done();
    a->Done();
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(a->transform().parent(), &shelf->transform());
    EXPECT_LT(glm::length(a->transform().position() - home), 1e-5f);
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_GT(std::abs(glm::dot(a->transform().rotation(), Rotation::Identity())), 0.99999f);
    EXPECT_EQ(pool.GetObject(), a) << "the earliest made, not the latest returned";
    EXPECT_EQ(pool.GetObject(), b);
}

TEST_F(PoolTest, AnOwnerThatGoesLeavesItsObjectOut) {
    Pool<Coin> pool(1, MakeFactory());
    Owner owner;
    Coin* coin = pool.GetObject(&owner);
    size_t handlers = owner.OnDestroyed.Count();
    EXPECT_EQ(handlers, 1u);
    owner.Die();
    EXPECT_TRUE(pool.objects()[0]->IsActive());
    EXPECT_TRUE(coin->gameObject().activeSelf());
    EXPECT_EQ(owner.OnDestroyed.Count(), 0u) << "a later OnDestroyed reaches no handler of the wrapper";
    // The coin is still tied to the pool after its owner has gone, so its own return still works.
    coin->Done();
    EXPECT_FALSE(pool.objects()[0]->IsActive());
}

TEST_F(PoolTest, TakingBackEndsTheTieWithTheOwner) {
    Pool<Coin> pool(1, MakeFactory());
    Owner owner;
    Coin* coin = pool.GetObject(&owner);
    coin->Done();
    EXPECT_EQ(owner.OnDestroyed.Count(), 0u);
    owner.Die();  // reaches nothing
    EXPECT_FALSE(pool.objects()[0]->IsActive());
    EXPECT_EQ(pool.objects()[0]->destroyableOwner(), nullptr) << "the owner is forgotten and may go before the pool";
}
