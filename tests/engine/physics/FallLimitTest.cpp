/*
 * Checks what happens to bodies that fall below the world's depth limit: they are removed with one
 * warning, or handed over to a component that implements FallOutOfWorldHandler. Ball places a
 * falling sphere near the limit, the world runs for a few seconds, and the log and surviving
 * objects are compared.
 */
#include "engine/physics/FallLimit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

class FallCatcher : public Behaviour, public FallOutOfWorldHandler {
    PB_COMPONENT(FallCatcher)
public:
    int calls = 0;
    // The returned text becomes the end of the warning line, and the counter shows how often the
    // handler was asked.
    std::string OnFellOutOfWorld() override {
        ++calls;
        return "caught it";
    }
};
PB_REGISTER_COMPONENT(FallCatcher)

GameObject* Ball(World& world, const std::string& name, float y) {
    GameObject* o = world.CreateGameObject(name);
    o->transform().SetPosition({17, y, 5.4f});
    o->AddComponent<SphereCollider>();
    o->AddComponent<Rigidbody>();
    return o;
}

}  // namespace

TEST(FallLimit, AnObjectFallingBelowTheLimitIsRemovedWithOneLineNamingIt) {
    World world;
    LogCapture log;
    // The ball starts 1 m above the limit. Ref turns false once its object is destroyed, so it can
    // be tested safely after the run, which a raw pointer couldn't.
    Ref<GameObject> ball(Ball(world, "Grenade(Clone)", FallLimit::kDefaultDepth + 1));
    Ref<GameObject> still(Ball(world, "Parked", FallLimit::kDefaultDepth - 50));
    still->GetComponent<Rigidbody>()->SetIsKinematic(true);  // placed there on purpose, not falling
    world.RunFor(2, kDt);
    EXPECT_FALSE(ball) << "a body keeps falling without end otherwise";
    EXPECT_TRUE(still);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    // The text stops in the middle of the height because the exact depth, 100-odd metres, depends
    // on the step in which the fall is noticed.
    EXPECT_TRUE(log.Contains("FallLimit: 'Grenade(Clone)' fell below the world's depth limit of -100 m (at 17.0, -10"));
    EXPECT_TRUE(log.Contains("5.4): removed it"));
}

TEST(FallLimit, AnObjectWithAHandlerIsLeftToItOnceAndTheDepthIsSettable) {
    World world;
    // The ball starts 1 m above this limit. At 9.81 m/s2 it falls about 44 m in three seconds,
    // which wouldn't reach the default of -100.
    world.GetSystem<FallLimit>().SetDepth(-5);
    LogCapture log;
    GameObject* player = Ball(world, "Player", -4);
    auto* catcher = player->AddComponent<FallCatcher>();
    world.RunFor(3, kDt);
    // The object must survive, because the handler has taken over the decision about it.
    EXPECT_EQ(world.objectCount(), 1u);
    EXPECT_EQ(catcher->calls, 1) << "told once, though it keeps falling";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("FallLimit: 'Player' fell below the world's depth limit of -5 m"));
    EXPECT_TRUE(log.Contains("): caught it"));
}
