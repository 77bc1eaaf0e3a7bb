/*
 * Checks the relay between clip callbacks and the events that code listens to. MethodTable
 * collects the callbacks that Describe offers, the test calls them by name, and listeners write
 * down the event they heard. The relay must also cope with events nobody has subscribed to and be
 * found by name in the component registry.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/combat/AnimationEvents.h"

using namespace engine;
using DefaultNamespace::AnimationEvents;

namespace {

// Gathers the methods a component offers by name, as the animator's event dispatch sees them.
class MethodTable : public Fields {
public:
    // Keyed by name, so a callback described twice would count once in the size check.
    std::map<std::string, MethodBinding> methods;

protected:
    void OnField(const char*, void*, const FieldOps&) override {}
    void OnMethod(const char* name, MethodBinding binding) override { methods[name] = std::move(binding); }
};

struct Heard {
    std::vector<std::string> names;
};

}  // namespace

TEST(AnimationEvents, EachClipCallbackByNameRaisesItsOwnEventOnce) {
    World world;
    auto* relay = world.CreateGameObject("Body")->AddComponent<AnimationEvents>();
    MethodTable table;
    relay->Describe(table);

    Heard heard;
    relay->OnBateoStart.Add("t", [&] { heard.names.push_back("OnBateoStart"); });
    relay->OnBateoHit.Add("t", [&] { heard.names.push_back("OnBateoHit"); });
    relay->OnBateoEnd.Add("t", [&] { heard.names.push_back("OnBateoEnd"); });
    relay->OnGrenadeThrowStart.Add("t", [&] { heard.names.push_back("OnGrenadeThrowStart"); });
    relay->OnGrenadeThrowFinish.Add("t", [&] { heard.names.push_back("OnGrenadeThrowFinish"); });

    // The names differ by more than the prefix in one pair: BateoFinish raises OnBateoEnd.
    const struct {
        const char* callback;
        const char* event;
    } cases[] = {
        {"BateoStart", "OnBateoStart"},
        {"BateoHit", "OnBateoHit"},
        {"BateoFinish", "OnBateoEnd"},
        {"GrenadeThrowStart", "OnGrenadeThrowStart"},
        {"GrenadeThrowFinish", "OnGrenadeThrowFinish"},
    };
    // A callback added to the relay without a row here fails this check.
    EXPECT_EQ(table.methods.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.callback);
        heard.names.clear();
        auto it = table.methods.find(c.callback);
        ASSERT_NE(it, table.methods.end());
        EXPECT_EQ(it->second.arg, MethodBinding::ArgKind::None);
        it->second.call(*relay, {});
        // Comparing the whole list catches a second event or a repeat as well as a wrong one,
        // which is why it is cleared before the call.
        EXPECT_EQ(heard.names, std::vector<std::string>{c.event});
    }
}

TEST(AnimationEvents, RaisingWithNoListenerIsHarmless) {
    World world;
    auto* relay = world.CreateGameObject("Body")->AddComponent<AnimationEvents>();
    relay->BateoStart();
    relay->BateoHit();
    relay->BateoFinish();
    relay->GrenadeThrowStart();
    relay->GrenadeThrowFinish();
    EXPECT_EQ(relay->OnBateoHit.Count(), 1u);  // only the do-nothing handler
}

TEST(AnimationEvents, IsFoundByNameForDataFiles) {
    const ComponentType* type = ComponentRegistry::Find("AnimationEvents");
    ASSERT_NE(type, nullptr);
    // Finding the type isn't enough to build it from data; it also needs a factory.
    EXPECT_TRUE(type->create);
}
