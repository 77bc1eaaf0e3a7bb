/*
 * Exercises a component that calls a named method on a target when its own object is destroyed;
 * the target here is a MenuPanel whose fields record the call. Destruction takes effect at the end
 * of a frame, so the tests destroy, step once and then read the panel. The other cases cover when
 * no call is made, and which mismatches only log and which fail the load.
 */
#include "engine/scene/OnDestroyCall.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/DataFixtures.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using namespace fixtures;

namespace {

struct OnDestroyCallTest : DataTest {
    World world;
    MenuPanel* squad = nullptr;

    void SetUp() override {
        DataTest::SetUp();
        LoadResult r = world.GetSystem<SceneManager>().LoadSceneNow("Relays");
        // A fatal failure in SetUp makes gtest skip the test body, so no test uses squad while it
        // is still null.
        ASSERT_TRUE(r) << r.error;
        squad = RootNamed(world, "Squad")->GetComponent<MenuPanel>();
        // An object that never woke makes no call, so the scene gets two frames of play before a
        // test destroys anything.
        world.StepFrames(2);
    }
};

}  // namespace

TEST_F(OnDestroyCallTest, DestroyDuringPlayCallsTheTargetWithTheDestroyedObject) {
    world.Destroy(RootNamed(world, "Member"));
    EXPECT_EQ(squad->reportedName, "") << "destruction waits for the end of the frame";
    world.Step(1.0f / 60);
    EXPECT_EQ(squad->reportedName, "Member");
    // reported turns false once its object is gone, so only the name noted during the call can
    // prove that the call came.
    EXPECT_FALSE(squad->reported) << "and the member is gone afterwards";
    // Member's relay passes the object, so the count of calls without an argument stays at 0 until
    // Member2 goes.
    EXPECT_EQ(squad->shown, 0);

    world.Destroy(RootNamed(world, "Member2"));
    world.Step(1.0f / 60);
    EXPECT_EQ(squad->shown, 1) << "a component target gets the call without an argument";
}

TEST_F(OnDestroyCallTest, SceneUnloadCallsNothing) {
    world.DontDestroyOnLoad(&squad->gameObject());  // the target outlives the scene, so a call would show
    world.GetSystem<SceneManager>().LoadScene("Second");
    world.Step(1.0f / 60);
    // Proves that the unload took place; without it the two checks below would also pass if
    // nothing had happened.
    ASSERT_EQ(RootNamed(world, "Member"), nullptr);
    EXPECT_EQ(squad->reportedName, "");
    EXPECT_EQ(squad->shown, 0);
}

TEST_F(OnDestroyCallTest, ObjectThatNeverWokeCallsNothing) {
    // Sleeper is inactive from the start and is destroyed without waking. Its target and method
    // are valid, which leaves the missing wake as the reason that shown stays 0.
    LoadResult r = SceneLoader(world).LoadSceneText(R"({"objects": [
        {"id": "squad", "components": [{"type": "MenuPanel"}]},
        {"id": "sleeper", "name": "Sleeper", "active": false,
         "components": [{"type": "OnDestroyCall", "target": {"ref": "squad"}, "method": "Show"}]}]})",
                                                    "content/scenes/T.json");
    ASSERT_TRUE(r) << r.error;
    // The roots come in the order of the JSON list: 0 is the panel, 1 is the sleeper.
    auto* panel = r.roots[0]->GetComponent<MenuPanel>();
    world.Destroy(r.roots[1]);
    world.Step(1.0f / 60);
    EXPECT_EQ(panel->shown, 0);
}

TEST_F(OnDestroyCallTest, WarnsAtLoadWhenTheTargetOffersNoSuchMethod) {
    LogCapture log;
    LoadResult r = SceneLoader(world).LoadSceneText(R"({"objects": [
        {"id": "squad", "name": "Squad2", "components": [{"type": "MenuPanel"}]},
        {"id": "m", "name": "M", "components": [{"type": "OnDestroyCall", "target": {"ref": "squad"}, "method": "Explode"}]}]})",
                                                    "content/scenes/T.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(log.Contains("OnDestroyCall on \"M\": \"Squad2\" offers no method \"Explode\"")) << log.lines().size();
    // The warning does not switch the relay off: destroying M still tries the call, which logs the
    // second message.
    world.Destroy(r.roots[1]);
    world.Step(1.0f / 60);
    EXPECT_TRUE(log.Contains("OnDestroyCall on \"M\": nothing answered \"Explode\""));
}

// A method that exists but takes a different argument fails the load, whereas an unknown name only
// warns.
TEST_F(OnDestroyCallTest, MethodThatTakesSomethingElseThanTheRelayPassesIsRefusedAtLoad) {
    struct Case {
        const char* relay;
        const char* error;
    };
    const Case cases[] = {
        {R"("method": "SetTitle")", "\"SetTitle\" on \"Squad2\" takes a string, but the relay passes nothing"},
        {R"("method": "Show", "passOwnObject": true)", "\"Show\" on \"Squad2\" takes no argument, but the relay passes its own object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relay);
        LogCapture log;
        // The relay text is spliced in after the target's comma and before the closing brackets,
        // so a case has to be bare key-value pairs without a trailing comma.
        LoadResult r = SceneLoader(world).LoadSceneText(std::string(R"({"objects": [
            {"id": "squad", "name": "Squad2", "components": [{"type": "MenuPanel"}]},
            {"id": "m", "name": "M", "components": [{"type": "OnDestroyCall", "target": {"ref": "squad"}, )") +
                                                            c.relay + "}]}]}",
                                                        "content/scenes/T.json");
        EXPECT_FALSE(r);
        // The reason and the location are searched for separately, which leaves the text between
        // them free to change.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("content/scenes/T.json: object \"m\": component \"OnDestroyCall\""), std::string::npos) << r.error;
    }
}
