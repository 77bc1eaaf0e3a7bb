/*
 * Follows an authored call through its life: read from JSON, copied along with its object, and
 * invoked on its target. Reading and copying go through the same field codec, each with a small
 * context that stands in for the loader or the copier. Malformed bindings must fail at reading,
 * with an error that names the field at fault.
 */
#include "engine/ui/UiCall.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"

namespace engine {
namespace {

// Resolves every reference to the same object, so the "p" in the JSON is never looked up and
// merely has to have the right shape.
struct OneObject : LoadContext {
    Object* object = nullptr;
    Object* ResolveReference(const Json&) override { return object; }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

TEST(UiCall, ReadsTargetMethodAndAnArgOfEachKind) {
    World world;
    OneObject ctx;
    ctx.object = world.CreateGameObject("panel");
    struct Case {
        const char* json;
        // The kind counts as well as the value: 3 is expected as a whole number, 0.5 as a float,
        // and a binding without "arg" as std::monostate.
        MethodArg arg;
    };
    const Case cases[] = {
        {R"({"target": {"ref": "p"}, "method": "SetActive", "arg": true})", true},
        {R"({"target": {"ref": "p"}, "method": "GoToLevel", "arg": 3})", 3},
        {R"({"target": {"ref": "p"}, "method": "SetVolume", "arg": 0.5})", 0.5f},
        {R"({"target": {"ref": "p"}, "method": "Open", "arg": "https://x.example"})", std::string("https://x.example")},
        {R"({"target": {"ref": "p"}, "method": "Pause"})", std::monostate{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh call for each case, so no argument is left over from the case before.
        UiCall call;
        FieldCodec<UiCall>::Read(call, Json::parse(c.json), ctx);
        EXPECT_EQ(call.target.Get(), ctx.object);
        EXPECT_EQ(call.arg, c.arg);
    }
}

TEST(UiCall, BadBindingsThrowNamingTheField) {
    World world;
    OneObject ctx;
    ctx.object = world.CreateGameObject("panel");
    struct Case {
        const char* json;
        // The quotes are part of the search: "arg" in quotes does not match inside "args" in
        // quotes, so the two cases cannot pass for each other.
        const char* fragment;
    };
    // Each case breaks one thing: a missing target, a missing or empty method, an array as
    // argument, an unknown key, and a target that is a bare string instead of an object.
    const Case cases[] = {
        {R"({"method": "Pause"})", "\"target\""},
        {R"({"target": {"ref": "p"}})", "\"method\""},
        {R"({"target": {"ref": "p"}, "method": ""})", "\"method\""},
        {R"({"target": {"ref": "p"}, "method": "Pause", "arg": [1]})", "\"arg\""},
        {R"({"target": {"ref": "p"}, "method": "Pause", "args": 1})", "\"args\""},
        {R"({"target": "p", "method": "Pause"})", "\"target\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        UiCall call;
        try {
            FieldCodec<UiCall>::Read(call, Json::parse(c.json), ctx);
            // Reached when the read accepts the bad binding. It records a failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(UiCall, CopyPointsAtTheCopiedTargetWhenItIsInsideTheCopy) {
    World world;
    GameObject* original = world.CreateGameObject("panel");
    GameObject* copy = world.CreateGameObject("panel (copy)");
    struct Remapper : CopyContext {
        Object* from = nullptr;
        Object* to = nullptr;
        // Maps the original to its copy and answers null for any other object, meaning it has no
        // counterpart in the copy.
        Object* Remap(Object* o) override { return o == from ? to : nullptr; }
    } ctx;
    ctx.from = original;
    ctx.to = copy;
    UiCall call{Ref<Object>(original), "SetActive", false};
    UiCall copied;
    FieldCodec<UiCall>::Copy(call, copied, ctx);
    EXPECT_EQ(copied.target.Get(), copy);
    EXPECT_EQ(copied.method, "SetActive");
    EXPECT_EQ(copied.arg, MethodArg(false));
}

TEST(UiCall, SetActiveOnAComponentTargetActsOnItsObject) {
    World world;
    GameObject* panel = world.CreateGameObject("panel");
    // The target is a Transform, while the active state belongs to its object, so the call has to
    // pass from one to the other. The whole number 0 serves as false.
    UiCall call{Ref<Object>(&panel->transform()), "SetActive", 0};
    EXPECT_TRUE(call.Invoke());
    EXPECT_FALSE(panel->activeSelf());
    // The panel is inactive by now, and the call must still reach it in order to switch it back
    // on.
    UiCall show{Ref<Object>(panel), "SetActive", {}};
    EXPECT_TRUE(show.Invoke(MethodArg(true)));  // no authored arg: the widget's value
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace engine
