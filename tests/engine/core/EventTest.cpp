/*
 * Checks the handler list of an event: call order, removal, receivers that have died, and changes
 * made in the middle of a raise. Component receivers write to the global `heard` list, which SetUp
 * empties because it outlives each fixture; `Plain` keeps a sum and stands for receivers that are
 * not components. A handler is removed either by its receiver and method or by the string it was
 * added under.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> heard;

class Listener : public Behaviour {
    PB_COMPONENT(Listener)
public:
    void OnHit(int amount) { heard.push_back(gameObject().name() + " hit " + std::to_string(amount)); }
    void OnOther(int amount) { heard.push_back(gameObject().name() + " other " + std::to_string(amount)); }
};
PB_REGISTER_COMPONENT(Listener)

struct Plain {
    int total = 0;
    void Add(int v) { total += v; }
};

struct EventTest : ::testing::Test {
    void SetUp() override { heard.clear(); }
    World world;
    Listener* a = world.CreateGameObject("a")->AddComponent<Listener>();
    Listener* b = world.CreateGameObject("b")->AddComponent<Listener>();
};

}  // namespace

TEST_F(EventTest, HandlersRunInTheOrderAdded) {
    Event<int> e;
    e.Add(b, &Listener::OnHit);
    e.Add(a, &Listener::OnHit);
    e.Invoke(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"b hit 3", "a hit 3"}));
}

TEST_F(EventTest, RemovingAReceiverAndMethodPairRemovesOnlyThatHandler) {
    Event<int> e;
    e.Add(a, &Listener::OnHit);
    e.Add(a, &Listener::OnOther);
    e.Add(b, &Listener::OnHit);
    e.Remove(a, &Listener::OnHit);
    e.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a other 1", "b hit 1"}));
    e.Remove(a, &Listener::OnHit);  // already gone: nothing happens
    EXPECT_EQ(e.Count(), 2u);
}

TEST_F(EventTest, RemovingAPairAddedTwiceRemovesTheLatest) {
    Event<int> e;
    e.Add(a, &Listener::OnHit);
    e.Add(b, &Listener::OnHit);
    e.Add(a, &Listener::OnHit);
    e.Remove(a, &Listener::OnHit);
    e.Invoke(2);
    // The order shows which copy went: with the last one removed a still runs before b, whereas
    // removing the first would give b before a.
    EXPECT_EQ(heard, (std::vector<std::string>{"a hit 2", "b hit 2"}));
}

TEST_F(EventTest, DestroyedReceiverIsSkippedAndDropped) {
    Event<int> e;
    e.Add(a, &Listener::OnHit);
    e.Add(b, &Listener::OnHit);
    world.DestroyImmediate(&a->gameObject());
    e.Invoke(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"b hit 5"}));
    // Counted after the raise, by which time the dead receiver's entry has left the list.
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, ChangesDuringARaiseApplyToTheNextRaise) {
    Event<int> e;
    Plain p;
    // The first raise adds 1 and swaps "adder" for "late"; the second runs only "late" and adds
    // 100, giving 101. The handler goes on using its captures after removing itself, so it must
    // stay alive until it returns.
    e.Add("adder", [&](int v) {
        p.Add(v);
        e.Remove("adder");
        e.Add("late", [&](int v2) { p.Add(100 * v2); });
    });
    e.Invoke(1);
    EXPECT_EQ(p.total, 1) << "a handler added during a raise does not run in it";
    e.Invoke(1);
    EXPECT_EQ(p.total, 101);
}

TEST_F(EventTest, PlainReceiversAndEmptyEvents) {
    Event<int> e;
    e.Invoke(1);  // raising an empty event is a no-op
    Plain p;
    e.Add(&p, &Plain::Add);
    e.Invoke(4);
    e.Remove(&p, &Plain::Add);
    e.Invoke(4);
    EXPECT_EQ(p.total, 4);
}

TEST_F(EventTest, AHandlerMayDestroyTheEventsOwner) {
    struct Publisher {
        Event<int> changed;
    };
    auto* publisher = new Publisher;
    // The pointer is captured by reference, so the test sees it set to null.
    publisher->changed.Add("first", [&](int) {
        delete publisher;  // the owner goes away in the middle of the raise
        publisher = nullptr;
    });
    publisher->changed.Add(b, &Listener::OnHit);
    // b is dead before the raise starts, so the raise meets a receiver it would normally drop, at
    // a point where the event holding the list is already deleted.
    world.DestroyImmediate(&b->gameObject());
    publisher->changed.Invoke(1);
    EXPECT_EQ(publisher, nullptr);
    EXPECT_TRUE(heard.empty());
}
