/*
 * Checks the two forms of TransformExtension::GetChilds on one small tree: a lazy sequence that
 * finds components level by level, and a timed walk that runs as a routine and hands its list to a
 * callback. The fixture builds the tree anew for each test, and the tests compare object names, so
 * both the components found and their order count. The timed tests first put a Walker on the root
 * to run the routine, then step the world's clock past the expected waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/TransformExtension.h"

using namespace engine;

namespace {

class Perch : public Behaviour {
    PB_COMPONENT(Perch)
};
PB_REGISTER_COMPONENT(Perch)

class Walker : public Behaviour {
    // Carries nothing; the timed walk needs a script on its starting object, and this type keeps
    // that host apart from the perches being counted.
    PB_COMPONENT(Walker)
};
PB_REGISTER_COMPONENT(Walker)

// coop
//   a (Perch)      a1 (Perch), a2
//   b              b1 (Perch)
//   c (Perch)      c1 (Perch)  c1x (Perch)
struct TransformExtensionTest : ::testing::Test {
    World world;
    GameObject* coop = world.CreateGameObject("coop");
    // Members are initialised in declaration order, so world and each parent must stay declared
    // above the children made from them.
    GameObject* a = Child("a", coop, true);
    GameObject* b = Child("b", coop, false);
    GameObject* c = Child("c", coop, true);
    GameObject* a1 = Child("a1", a, true);
    GameObject* a2 = Child("a2", a, false);
    GameObject* b1 = Child("b1", b, true);
    GameObject* c1 = Child("c1", c, true);
    GameObject* c1x = Child("c1x", c1, true);

    GameObject* Child(const char* name, GameObject* parent, bool perch) {
        GameObject* o = world.CreateGameObject(name, parent);
        if (perch) o->AddComponent<Perch>();
        return o;
    }
};

template <class Range>
std::vector<std::string> Names(Range&& components) {
    std::vector<std::string> out;
    for (auto* p : components) out.push_back(p->gameObject().name());
    return out;
}
std::vector<std::string> RefNames(const std::vector<Ref<Perch>>& refs) {
    std::vector<std::string> out;
    // A Ref whose component has been destroyed tests false, so it shows as "none" instead of being
    // dereferenced.
    for (auto& r : refs) out.push_back(r ? r->gameObject().name() : "none");
    return out;
}

}  // namespace

// Depth counts levels below the start, and 0 gives the same as 1. A whole level comes before the
// next, so at depth 2 c precedes a1. An object without a perch is left out but still descended
// through: b is missing, yet b1 is found. Depth 9 merely runs out of tree.
TEST_F(TransformExtensionTest, LazyWalkByDepth) {
    using V = std::vector<std::string>;
    struct Case {
        int depth;
        V names;
    };
    const Case cases[] = {
        {0, V{"a", "c"}},
        {1, V{"a", "c"}},
        {2, V{"a", "c", "a1", "b1", "c1"}},
        {3, V{"a", "c", "a1", "b1", "c1", "c1x"}},
        {9, V{"a", "c", "a1", "b1", "c1", "c1x"}},
    };
    for (const Case& cs : cases) {
        EXPECT_EQ(Names(TransformExtension::GetChilds<Perch>(coop->transform(), cs.depth)), cs.names)
            << "depth " << cs.depth;
    }
}

TEST_F(TransformExtensionTest, DirectChildrenInChildOrder) {
    // Three children carrying a perch, nothing, a perch give two, in child order.
    auto childs = TransformExtension::GetChilds<Perch>(coop->transform(), 1);
    std::vector<Perch*> got = childs.ToList();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], a->GetComponent<Perch>());
    EXPECT_EQ(got[1], c->GetComponent<Perch>());
    EXPECT_TRUE(Names(TransformExtension::GetChilds<Walker>(coop->transform(), 3)).empty());
    EXPECT_TRUE(Names(TransformExtension::GetChilds<Perch>(a2->transform(), 3)).empty());
}

TEST_F(TransformExtensionTest, ResultsAreMadeAsTheyAreAskedFor) {
    auto childs = TransformExtension::GetChilds<Perch>(coop->transform(), 2);
    auto it = childs.begin();
    EXPECT_EQ((*it)->gameObject().name(), "a");
    // Changes made while the walk is under way show in the results not yet asked for.
    b->AddComponent<Perch>();
    // Destroyed at once, so a1 is already gone when the iterator next moves on.
    world.DestroyImmediate(a1);
    std::vector<std::string> rest;
    for (++it; it != childs.end(); ++it) rest.push_back((*it)->gameObject().name());
    EXPECT_EQ(rest, (std::vector<std::string>{"b", "c", "b1", "c1"}));
    // Read again, the sequence walks from the start.
    EXPECT_EQ(Names(childs), (std::vector<std::string>{"a", "b", "c", "b1", "c1"}));
}

TEST_F(TransformExtensionTest, TimedWalkSpreadsOverFramesAndCallsBackOnce) {
    auto* walker = coop->AddComponent<Walker>();
    std::vector<std::vector<std::string>> calls;
    RoutineHandle h = TransformExtension::GetChilds<Perch>(
        coop->transform(), 0.5f, 2, [&](std::vector<Ref<Perch>> list) { calls.push_back(RefNames(list)); });
    ASSERT_TRUE(h);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(walker->world().runner().OwnerOf(h.id), walker->handle());

    // Three direct children, then a1, a2, b1, c1: seven waits of half a second.
    world.RunFor(3.4);
    // Seven waits of 0.5 s end at 3.5 s: nothing may arrive by 3.4 s, and the list must be there
    // by 3.7 s. The perchless b and a2 cost a wait too.
    EXPECT_TRUE(calls.empty());
    world.RunFor(0.3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"a", "c", "a1", "b1", "c1"}));
    world.RunFor(5);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(TransformExtensionTest, TimedWalkSkipsWhatIsDestroyedMeanwhile) {
    coop->AddComponent<Walker>();
    std::vector<std::string> got;
    TransformExtension::GetChilds<Perch>(coop->transform(), 0.5f, 2,
                                         [&](std::vector<Ref<Perch>> list) { got = RefNames(list); });
    world.RunFor(0.1);
    world.Destroy(c);  // c was not reached yet; a was, and its perch goes with it below
    world.Destroy(a->GetComponent<Perch>());
    world.RunFor(5);
    // Destroying c takes c1 with it, so neither appears. The entry for a was already collected and
    // stays in the list as a dead reference.
    EXPECT_EQ(got, (std::vector<std::string>{"none", "a1", "b1"}));
}

TEST_F(TransformExtensionTest, TimedWalkEndsWithItsObject) {
    coop->AddComponent<Walker>();
    bool called = false;
    RoutineHandle h = TransformExtension::GetChilds<Perch>(coop->transform(), 0.5f, 1,
                                                            [&](std::vector<Ref<Perch>>) { called = true; });
    // The three direct children need 1.5 s, so the root is destroyed in mid-walk.
    world.RunFor(0.6);
    world.Destroy(coop);
    world.RunFor(3);
    EXPECT_FALSE(called);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(TransformExtensionTest, TimedWalkNeedsAScriptToRunOn) {
    LogCapture log;
    bool called = false;
    // b has no component at all, so nothing can own the routine: the handle comes back empty, the
    // log names the object, and the callback is not even called with an empty list.
    RoutineHandle h = TransformExtension::GetChilds<Perch>(b->transform(), 0.1f, 1,
                                                            [&](std::vector<Ref<Perch>>) { called = true; });
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.Contains("\"b\""));
    world.RunFor(1);
    EXPECT_FALSE(called);
}
