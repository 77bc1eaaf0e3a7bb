/*
 * Tests scene switching: a request is noted during a frame and carried out at the end of one, when
 * the new scene replaces the old. Most tests load a starting scene at once, ask for a switch, step
 * the world and then look at the active scene, the surviving objects and the recorded lifecycle
 * calls. Calls recorded earlier have to be drained with TakeCalls before the step under test. The
 * last test does without the fixture and uses the game's own content.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/data/DataFixtures.h"

using namespace engine;
using namespace fixtures;

namespace {

// Asks for scene loads from its Update and notes, in LateUpdate, which scene was active then.
class SceneAsker : public Behaviour {
    PB_COMPONENT(SceneAsker)
public:
    std::vector<std::string> ask;
    std::vector<bool> accepted;
    // Overwritten each frame, so after a step it tells which scene was active late in that frame,
    // before an end-of-frame switch.
    std::string activeAtLateUpdate;
    void Update() override {
        for (auto& name : ask) accepted.push_back(world().GetSystem<SceneManager>().LoadScene(name));
        // Without this the same loads would be asked for again in the next frame.
        ask.clear();
    }
    void LateUpdate() override { activeAtLateUpdate = world().GetSystem<SceneManager>().activeSceneName(); }
};
PB_REGISTER_COMPONENT(SceneAsker)

struct SceneManagerTest : DataTest {
    World world;
    SceneManager* scenes = nullptr;
    void SetUp() override {
        DataTest::SetUp();
        scenes = &world.GetSystem<SceneManager>();
    }
    // ASSERT leaves only this helper: after a failed load the test is marked as failed but its
    // body goes on.
    void Load(const char* name) {
        LoadResult r = scenes->LoadSceneNow(name);
        ASSERT_TRUE(r) << r.error;
    }
    // Keeps the recorded order but drops OnValidate and Start, so that comparisons cover waking
    // and tear-down only.
    std::vector<std::string> Lifecycle() {
        std::vector<std::string> out;
        for (auto& c : TakeCalls())
            if (!c.ends_with(".OnValidate") && !c.ends_with(".Start")) out.push_back(c);
        return out;
    }
};

}  // namespace

TEST_F(SceneManagerTest, BuildListGivesIndicesAndNames) {
    EXPECT_EQ(scenes->sceneCountInBuildSettings(), 6);
    EXPECT_EQ(scenes->BuildIndexOf("Keepers"), 2);
    EXPECT_EQ(scenes->BuildIndexOf("Nope"), -1);
    EXPECT_EQ(scenes->SceneNameAt(1), "Second");
    // With six scenes the last index is 5, so 6 is the first one past the end and gives an empty
    // name.
    EXPECT_EQ(scenes->SceneNameAt(6), "");
    // Before the first load an empty name and -1 stand for "no scene".
    EXPECT_EQ(scenes->activeSceneName(), "");
    EXPECT_EQ(scenes->activeSceneBuildIndex(), -1);

    std::vector<std::string> loaded;
    // Joins name and index into one string, so a single comparison checks both values and also
    // that the event fired once.
    scenes->sceneLoaded.Add("test", [&](const std::string& name, int index) { loaded.push_back(name + "@" + std::to_string(index)); });
    EXPECT_TRUE(scenes->LoadScene(1));
    EXPECT_EQ(scenes->activeSceneName(), "") << "a load takes effect at the end of the frame";
    world.Step(1.0f / 60);
    EXPECT_EQ(scenes->activeSceneName(), "Second");
    EXPECT_EQ(scenes->activeSceneBuildIndex(), 1);
    EXPECT_EQ(loaded, std::vector<std::string>{"Second@1"});
    EXPECT_NE(RootNamed(world, "SecondRoot"), nullptr);
}

TEST_F(SceneManagerTest, FirstLoadAskedForInAFrameWins) {
    Load("Second");
    GameObject* asker = world.CreateGameObject("Asker");
    // The asker has to outlive the switch, because its fields are read after Second has been torn
    // down.
    world.DontDestroyOnLoad(asker);
    auto* a = asker->AddComponent<SceneAsker>();
    world.Step(1.0f / 60);
    // All three requests go out in one Update, in this order, and the answers land in accepted in
    // the same order.
    a->ask = {"Keepers", "First", "Second"};
    world.Step(1.0f / 60);
    EXPECT_EQ(a->accepted, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(a->activeAtLateUpdate, "Second") << "still the old scene later in the asking frame";
    EXPECT_EQ(scenes->activeSceneName(), "Keepers");
    EXPECT_NE(RootNamed(world, "Level"), nullptr);
    EXPECT_EQ(RootNamed(world, "SecondRoot"), nullptr);
    EXPECT_EQ(RootNamed(world, "Player"), nullptr) << "the later requests were dropped, not queued";
    // More frames would bring out a dropped request that was in fact only delayed.
    world.StepFrames(3);
    EXPECT_EQ(scenes->activeSceneName(), "Keepers");
}

TEST_F(SceneManagerTest, OldSceneIsTornDownBeforeTheNewOneWakes) {
    Load("Second");
    world.Step(1.0f / 60);
    // Discards the calls from loading Second, so the list below starts with the switch itself.
    TakeCalls();
    scenes->LoadScene("Keepers");
    world.Step(1.0f / 60);
    // Each new object gets Awake and OnEnable before the next one wakes. KeeperB is a surplus copy
    // that destroys itself, but its tear-down is not in this list because it falls in a later
    // frame.
    EXPECT_EQ(Lifecycle(), (std::vector<std::string>{"SecondRoot.OnDisable", "SecondRoot.OnDestroy", "KeeperA.Awake",
                                                     "KeeperA.OnEnable", "KeeperB.Awake", "KeeperB.OnEnable", "Level.Awake",
                                                     "Level.OnEnable"}));
    world.Step(1.0f / 60);
    auto next = TakeCalls();
    // Calling front() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front(), "KeeperA.Start") << "the new scene starts in the next frame";
}

TEST_F(SceneManagerTest, AsyncLoadCountsProgressAndIsDoneAfterItsFrames) {
    Load("Second");
    // Without a frame count set, an async load finishes at the end of the next step, just like a
    // plain one.
    std::shared_ptr<SceneLoadOperation> quick = scenes->LoadSceneAsync("Keepers");
    EXPECT_FALSE(quick->isDone());
    EXPECT_EQ(quick->progress(), 0.0f);
    world.Step(1.0f / 60);
    EXPECT_TRUE(quick->isDone());
    EXPECT_TRUE(quick->succeeded());
    EXPECT_EQ(quick->progress(), 1.0f);
    EXPECT_EQ(scenes->activeSceneName(), "Keepers");

    scenes->SetAsyncLoadFrames(4);
    std::shared_ptr<SceneLoadOperation> slow = scenes->LoadSceneAsync("First");
    std::vector<float> progress;
    // The limit of 6 keeps a load that never finishes from hanging the test; a correct one leaves
    // the loop after 4 steps.
    for (int frame = 0; frame < 6 && !slow->isDone(); ++frame) {
        world.Step(1.0f / 60);
        progress.push_back(slow->progress());
        // The step that completes the load also switches the scene, so the old name is expected
        // only while the operation is pending.
        if (!slow->isDone()) {
            EXPECT_EQ(scenes->activeSceneName(), "Keepers") << "the old scene runs while it loads";
        }
    }
    // Four frames give a quarter per step. Multiples of 0.25 are exact in binary, so comparing the
    // floats for equality holds.
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(slow->isDone());
    EXPECT_EQ(scenes->activeSceneName(), "First");
    EXPECT_EQ(slow->sceneName(), "First");
}

TEST_F(SceneManagerTest, KeptObjectsSurviveAndASecondSingletonCopyGoes) {
    Load("Keepers");
    world.Step(1.0f / 60);  // the second keeper destroyed itself at the end of this frame
    auto keepers = world.FindObjectsOfType<Keeper>();
    ASSERT_EQ(keepers.size(), 1u);
    // A Ref can be asked after a scene change whether its object still exists; a plain pointer
    // would stay non-null.
    Ref<Keeper> first(keepers[0]);
    EXPECT_EQ(first->gameObject().name(), "KeeperA");
    // The keeper has moved out of the Keepers scene into the kept one, so unloading Keepers does
    // not take it along.
    EXPECT_EQ(first->gameObject().scene(), kKeptScene);

    scenes->LoadScene("Second");
    world.Step(1.0f / 60);
    EXPECT_TRUE(first);
    EXPECT_EQ(RootNamed(world, "Level"), nullptr);
    EXPECT_NE(RootNamed(world, "SecondRoot"), nullptr);
    EXPECT_TRUE(first->isActiveAndEnabled());

    TakeCalls();
    scenes->LoadScene("Keepers");  // brings two more copies, both of which must go
    // The first step ends with the switch, the second with the removal of the copies that
    // destroyed themselves.
    world.StepFrames(2);
    keepers = world.FindObjectsOfType<Keeper>();
    ASSERT_EQ(keepers.size(), 1u);
    // Compares addresses, because a fresh copy would also be called KeeperA and a check by name
    // could not tell them apart.
    EXPECT_EQ(keepers[0], first.Get());
    EXPECT_EQ(Keeper::instance.Get(), first.Get());
    EXPECT_TRUE(first->isActiveAndEnabled());
    EXPECT_NE(RootNamed(world, "Level"), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorAndTheCurrentSceneStays) {
    Load("Second");
    Ref<GameObject> root(RootNamed(world, "SecondRoot"));
    LogCapture log;
    // Names and indices outside the build list are refused at the request itself, so no step is
    // needed to see the failure.
    EXPECT_FALSE(scenes->LoadScene("Nope"));
    EXPECT_FALSE(scenes->LoadScene(17));
    // A refused async request still returns an operation, already done and carrying its error, so
    // the caller can query it as usual.
    auto op = scenes->LoadSceneAsync("Nope");
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_EQ(op->error(), "cannot load scene \"Nope\": it is not in the build list");
    EXPECT_TRUE(log.Contains("cannot load scene \"Nope\": it is not in the build list"));
    EXPECT_TRUE(log.Contains("cannot load scene 17: the build list has 6 scenes"));
    world.StepFrames(2);
    EXPECT_TRUE(root);
    EXPECT_EQ(scenes->activeSceneName(), "Second");
}

TEST_F(SceneManagerTest, SceneThatFailsToLoadLeavesTheCurrentSceneRunning) {
    Load("Second");
    world.Step(1.0f / 60);
    Ref<GameObject> root(RootNamed(world, "SecondRoot"));
    const size_t objects = world.objectCount();
    struct Case {
        const char* scene;
        std::string error;
    };
    // Both names are in the build list, so the requests are accepted and the failure shows only
    // after the step. Missing has no file; Broken has a field of the wrong type.
    const Case cases[] = {
        {"Missing", "no such file: content/scenes/Missing.json"},
        {"Broken", "content/scenes/Broken.json: object \"x\": component \"Health\": field \"maxHealth\": expected an integer, got \"lots\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Empties the record, so that Lifecycle below would show any call caused by this failed
        // load.
        TakeCalls();
        LogCapture log;
        EXPECT_TRUE(scenes->LoadScene(c.scene));
        world.Step(1.0f / 60);
        // Has to be fatal, since the next line reads the first log entry. That entry must be the
        // error itself, so nothing may be logged ahead of it.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.lines()[0].text, c.error);
        EXPECT_TRUE(root);
        EXPECT_TRUE(root->activeInHierarchy());
        // An unchanged count shows that no half-built object from the failed file stayed in the
        // world.
        EXPECT_EQ(world.objectCount(), objects);
        EXPECT_EQ(Lifecycle(), std::vector<std::string>{}) << "the running scene was not touched";
        EXPECT_EQ(scenes->activeSceneName(), "Second");
        EXPECT_EQ(scenes->activeSceneBuildIndex(), 1);
        // Repeats the failure through the async path, where the same text has to arrive in the
        // operation. It comes after the error count, which its own log line would upset.
        auto op = scenes->LoadSceneAsync(c.scene);
        world.Step(1.0f / 60);
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(op->error(), c.error);
    }
    // New objects made after a failed load still belong to the running scene.
    EXPECT_EQ(world.CreateGameObject("late")->scene(), root->scene());
}

TEST(SceneManagerContent, MadeWithTheGameContentItReadsTheBuildListAndAppliesLayersAndTags) {
    World world;
    LogCapture log;
    // The log capture is already in place at this first request for the manager, so errors raised
    // while it reads the build list are counted.
    SceneManager& scenes = world.GetSystem<SceneManager>();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(scenes.sceneCountInBuildSettings(), 10);
    EXPECT_EQ(scenes.BuildIndexOf("Level_1"), 2);
    // Nothing here calls Apply: obtaining the manager is enough to put the game's layers and tags
    // into the global tables.
    EXPECT_EQ(Layers::NameToLayer("Sensor"), 11);
    EXPECT_FALSE(Layers::Collide(11, 11));
    EXPECT_TRUE(Tags::IsDefined("Candy"));
    EXPECT_FALSE(Tags::IsDefined("Boss"));
    // Those tables outlive this world, so they are put back for the tests that follow.
    Layers::ResetToDefaults();
    Tags::ResetToDefaults();
}
