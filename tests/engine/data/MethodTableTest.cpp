/*
 * Checks calling component methods by their text name: which components answer, how the per-type
 * tables are shared and typed, and what happens when one call destroys a component still waiting
 * for its turn. Each test builds its own World, so no objects carry over. InvokeByName returns the
 * number of calls made, and the tests read that count together with the state the methods change.
 */
#include "engine/data/MethodTable.h"

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/DataFixtures.h"

using namespace engine;
using namespace fixtures;

namespace {

// On "Hit", destroys the component it names: the call goes on with the components still alive.
class Shredder : public Behaviour {
    PB_COMPONENT(Shredder)
public:
    int hits = 0;
    Ref<Component> victim;
    void Describe(Fields& f) override { f.Method("Hit", &Shredder::Hit); }
    void Hit() {
        ++hits;
        // The destruction has to be immediate, because the test counts the components right after
        // the call without stepping a frame.
        if (Component* v = victim.Get()) world().DestroyImmediate(v);
    }
};
PB_REGISTER_COMPONENT(Shredder)

}  // namespace

TEST(MethodTable, InvokeByNameCallsEveryComponentThatDeclaresTheMethod) {
    World world;
    GameObject* o = world.CreateGameObject("o");
    auto* a = o->AddComponent<MenuPanel>();
    auto* health = o->AddComponent<Health>();
    auto* b = o->AddComponent<MenuPanel>();
    // Health sits between the two panels and declares no AddScore; it is passed over and the walk
    // goes on to b.
    EXPECT_EQ(InvokeByName(*o, "AddScore", 2), 2);
    EXPECT_EQ(a->score, 2);
    EXPECT_EQ(b->score, 2);
    EXPECT_EQ(InvokeByName(*o, "Heal", 2), 0) << "nothing declares it";
    EXPECT_EQ(InvokeByName(*b, "AddScore", 5), 1) << "on one component, only that one";
    EXPECT_EQ(a->score, 2);
    // 2 from the call on the whole object plus 5 from the call on b alone.
    EXPECT_EQ(b->score, 7);
    EXPECT_EQ(InvokeByName(static_cast<Component&>(*health), "AddScore", 1), 0);
    EXPECT_EQ(InvokeByName(*o, "SetTitle", std::string("x")), 2);
    EXPECT_EQ(a->title, "x");
}

TEST(MethodTable, TablesAreCollectedOncePerType) {
    World world;
    GameObject* o = world.CreateGameObject("o");
    auto* a = o->AddComponent<MenuPanel>();
    auto* b = world.CreateGameObject("p")->AddComponent<MenuPanel>();
    const MethodTable& ta = MethodTable::For(*a);
    // Compares addresses, not contents: the panels sit on different objects yet share one table.
    EXPECT_EQ(&ta, &MethodTable::For(*b));
    ASSERT_NE(ta.Find("Toggle"), nullptr);
    EXPECT_EQ(ta.Find("Toggle")->arg, MethodBinding::ArgKind::Bool);
    EXPECT_EQ(ta.Find("SetVolume")->arg, MethodBinding::ArgKind::Float);
    EXPECT_EQ(ta.Find("AddScore")->arg, MethodBinding::ArgKind::Int);
    EXPECT_EQ(ta.Find("SetTitle")->arg, MethodBinding::ArgKind::String);
    EXPECT_EQ(ta.Find("Report")->arg, MethodBinding::ArgKind::Object);
    EXPECT_EQ(ta.Find("Show")->arg, MethodBinding::ArgKind::None);
    EXPECT_EQ(ta.Find("title"), nullptr) << "fields are not methods";
}

TEST(MethodTable, EveryObjectOffersSetActive) {
    World world;
    GameObject* o = world.CreateGameObject("o");
    EXPECT_EQ(MethodArgKinds(*o, "SetActive"), std::vector<MethodBinding::ArgKind>{MethodBinding::ArgKind::Bool});
    // No component was added to o, so the single call counted here is the object's own SetActive.
    EXPECT_EQ(InvokeByName(*o, "SetActive", false), 1);
    EXPECT_FALSE(o->activeSelf());
    // An int is accepted for the bool parameter: 1 arrives as true.
    EXPECT_EQ(InvokeByName(*o, "SetActive", 1), 1);
    EXPECT_TRUE(o->activeSelf());
}

TEST(MethodTable, ComponentDestroyedByAnEarlierCallIsSkipped) {
    World world;
    GameObject* o = world.CreateGameObject("o");
    auto* first = o->AddComponent<Shredder>();
    auto* second = o->AddComponent<Shredder>();
    auto* third = o->AddComponent<Shredder>();
    first->victim = second;
    // first destroys second before its turn, and third has no victim, so three Shredders give two
    // calls. The pointer second must not be read after this line.
    EXPECT_EQ(InvokeByName(*o, "Hit"), 2);
    EXPECT_EQ(first->hits, 1);
    EXPECT_EQ(third->hits, 1);
    EXPECT_EQ(o->components().size(), 3u);  // the Transform, first and third
}
