/*
 * Tests the world's frame loop and object lifetime: the order of wake, start, update and end
 * callbacks, delayed and immediate destruction, activation, look-ups, scene unloading, systems and
 * state hashing. Recorder components append "object.callback" to the shared calls list; a test
 * acts on the world, then Take returns the list and empties it, so the next check sees only what
 * came after. Setup calls that are not of interest are drained with Take first. The last test
 * leaves the fixture and times unloading instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Outlives each test's world, so SetUp has to clear whatever an earlier test left behind.
std::vector<std::string> calls;

// Records every callback as "<object>.<callback>".
class Recorder : public Behaviour {
    PB_COMPONENT(Recorder)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The object's name is the only mark of who was called, so recorded objects that must be told
    // apart need distinct names.
    void Note(const char* what) { calls.push_back(gameObject().name() + "." + what); }
};
PB_REGISTER_COMPONENT(Recorder)

class EarlyRecorder : public Recorder {
    PB_COMPONENT(EarlyRecorder)
public:
    // The class overrides no callback of its own; the lower order alone puts it ahead of a plain
    // Recorder.
    static constexpr int kExecutionOrder = -50;
};
PB_REGISTER_COMPONENT(EarlyRecorder)

// Only Awake: never joins the per-frame lists.
class Passive : public Behaviour {
    PB_COMPONENT(Passive)
public:
    void Awake() override { calls.push_back("Passive.Awake"); }
};
PB_REGISTER_COMPONENT(Passive)

struct WorldTest : ::testing::Test {
    void SetUp() override { calls.clear(); }
    World world;
};

std::vector<std::string> Take() {
    auto out = calls;
    calls.clear();
    return out;
}

}  // namespace

TEST_F(WorldTest, FrameOrderFollowsPriorityAcrossTwoFrames) {
    // With the batch open both objects exist before either wakes, so the order of waking comes
    // from priority: s wakes before a although it was made second.
    world.BeginCreationBatch();
    world.CreateGameObject("a")->AddComponent<Recorder>();
    world.CreateGameObject("s")->AddComponent<EarlyRecorder>();
    EXPECT_TRUE(calls.empty()) << "nothing wakes while the batch is open";
    world.EndCreationBatch();
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.Awake", "s.OnEnable", "a.Awake", "a.OnEnable"}));

    // 60 frames per second with a 0.02 s fixed step: the first frame has no fixed step, the
    // second has one.
    world.Step(1.0f / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.Start", "a.Start", "s.Update", "a.Update", "s.LateUpdate",
                                                "a.LateUpdate"}));
    // After one frame 0.0167 s has built up, short of 0.02; after two it is 0.0333 s, enough for
    // one step with 0.0133 s left over.
    world.Step(1.0f / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.FixedUpdate", "a.FixedUpdate", "s.Update", "a.Update",
                                                "s.LateUpdate", "a.LateUpdate"}));
}

TEST_F(WorldTest, OnlyTypesThatOverrideJoinFrameLists) {
    const ComponentType* passive = ComponentRegistry::Find("Passive");
    ASSERT_NE(passive, nullptr);
    EXPECT_FALSE(passive->hasUpdate);
    EXPECT_FALSE(passive->hasFixedUpdate);
    const ComponentType* recorder = ComponentRegistry::Find("Recorder");
    EXPECT_TRUE(recorder->hasUpdate && recorder->hasFixedUpdate && recorder->hasLateUpdate);
    EXPECT_EQ(ComponentRegistry::Find("EarlyRecorder")->executionOrder, -50);
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* o = world.CreateGameObject("o");
    o->AddComponent<Recorder>();
    // Refs turn false once their target is destroyed, so they can be tested after the raw pointer
    // o must no longer be used.
    Ref<GameObject> ref(o);
    Ref<Recorder> comp(o->GetComponent<Recorder>());
    world.Step(1.0f / 60);
    Take();
    world.Destroy(o);
    EXPECT_TRUE(ref) << "an object whose destruction is pending is still live";
    EXPECT_TRUE(o->isDestroying());
    world.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    auto c = Take();
    // Guards the index below: size() is unsigned, and subtracting 2 from a shorter list would wrap
    // round.
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[c.size() - 2], "o.OnDisable");
    EXPECT_EQ(c.back(), "o.OnDestroy");
}

TEST_F(WorldTest, DelayedDestroyCountsScaledTime) {
    GameObject* o = world.CreateGameObject("o");
    Ref<GameObject> ref(o);
    world.Destroy(o, 1.0f);
    // Uses 0.9 s of the 1 s delay; the 5 s at scale 0 add nothing, and the last 0.2 s bring it to
    // 1.1 s.
    world.RunFor(0.9);
    EXPECT_TRUE(ref);
    world.time().timeScale = 0;
    world.RunFor(5.0);
    EXPECT_TRUE(ref) << "a paused game holds delayed destruction back";
    world.time().timeScale = 1;
    world.RunFor(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, DestroyingAParentDestroysItsChildrenAndEveryDisableComesFirst) {
    GameObject* parent = world.CreateGameObject("p");
    parent->AddComponent<Recorder>();
    GameObject* child = world.CreateGameObject("c", parent);
    child->AddComponent<Recorder>();
    Ref<GameObject> childRef(child);
    Take();
    // Takes the whole tree down within the call, in two rounds: OnDisable for parent then child,
    // and only then OnDestroy in the same order.
    world.DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

// A child and its parent both asked to go in one frame (the child first or last) go once each.
TEST_F(WorldTest, AnObjectAndItsChildDestroyedInOneFrameGoOnceEach) {
    for (bool childFirst : {true, false}) {
        GameObject* parent = world.CreateGameObject("p");
        parent->AddComponent<Recorder>();
        GameObject* child = world.CreateGameObject("c", parent);
        child->AddComponent<Recorder>();
        GameObject* grandchild = world.CreateGameObject("g", child);
        grandchild->AddComponent<Recorder>();
        Take();
        // In the second case the grandchild's request comes after the parent's has already covered
        // it, so the overlap is tried in both orders.
        if (childFirst) world.Destroy(child);
        world.Destroy(parent);
        if (!childFirst) world.Destroy(grandchild);
        world.Step(1.0f / 60);
        std::vector<std::string> endings = Take();
        // Objects waiting to be destroyed can still get their frame callbacks in this step, so
        // only the ending calls are kept for the comparison.
        std::erase_if(endings, [](const std::string& c) {
            return c.find("OnDisable") == std::string::npos && c.find("OnDestroy") == std::string::npos;
        });
        EXPECT_EQ(endings, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "g.OnDisable", "p.OnDestroy",
                                                    "c.OnDestroy", "g.OnDestroy"}))
            << (childFirst ? "child asked first" : "grandchild asked last");
        EXPECT_EQ(world.objectCount(), 0u);
        EXPECT_TRUE(world.roots().empty());
    }
}

TEST_F(WorldTest, InactiveObjectWakesWhenFirstActivated) {
    world.BeginCreationBatch();
    GameObject* o = world.CreateGameObject("o");
    // Made inactive before the component is added and before the batch closes, so there is no
    // moment at which it could wake.
    o->SetActive(false);
    o->AddComponent<Recorder>();
    world.EndCreationBatch();
    world.Step(1.0f / 60);
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
    o->SetActive(true);  // the same value again does nothing
    EXPECT_TRUE(Take().empty());
    o->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.OnDisable"}));
    o->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.OnEnable"})) << "Awake runs once";
}

TEST_F(WorldTest, ActiveInHierarchyFollowsParents) {
    GameObject* p = world.CreateGameObject("p");
    GameObject* c = world.CreateGameObject("c", p);
    p->SetActive(false);
    // The child's own flag is untouched; activeInHierarchy also takes the parent's state into
    // account.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    p->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(WorldTest, ComponentAddedAtRunTimeWakesAtOnceAndStartsNextFrame) {
    GameObject* o = world.CreateGameObject("o");
    // This frame makes the next addition happen mid-play, outside a batch, so AddComponent itself
    // runs Awake and OnEnable while Start waits for the coming frame.
    world.Step(1.0f / 60);
    o->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
    world.Step(1.0f / 60);
    auto c = Take();
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.front(), "o.Start");
}

TEST_F(WorldTest, DisabledComponentGetsNoUpdateButStillAwakes) {
    world.BeginCreationBatch();
    GameObject* o = world.CreateGameObject("o");
    auto* r = o->AddComponent<Recorder>();
    // Disabled before the batch ends, so Awake runs but OnEnable and Start are held back until
    // SetEnabled(true). Start then runs at the head of the next frame.
    r->SetEnabled(false);
    world.EndCreationBatch();
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.Awake"}));
    world.StepFrames(2);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.OnEnable"}));
    world.Step(1.0f / 60);
    EXPECT_EQ(Take().front(), "o.Start");
}

TEST_F(WorldTest, LookUps) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* a = world.CreateGameObject("a", root);
    GameObject* b = world.CreateGameObject("b", a);
    b->SetTag("Enemy");
    b->AddComponent<Recorder>();
    GameObject* hidden = world.CreateGameObject("hidden", root);
    hidden->AddComponent<Passive>();
    hidden->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), b->GetComponent<Recorder>());
    EXPECT_EQ(root->GetComponentInChildren<Passive>(), nullptr) << "inactive objects are skipped by default";
    EXPECT_NE(root->GetComponentInChildren<Passive>(true), nullptr);
    EXPECT_EQ(b->GetComponentInParent<Transform>(), &b->transform()) << "the object itself comes first";
    EXPECT_EQ(world.FindWithTag("Enemy"), b);
    EXPECT_EQ(world.Find("a"), a);
    EXPECT_EQ(world.Find("hidden"), nullptr);
    EXPECT_EQ(world.FindFirstObjectOfType<Recorder>(), b->GetComponent<Recorder>());
    EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
    // Interfaces and bases work as keys.
    EXPECT_EQ(b->GetComponent<Behaviour>(), b->GetComponent<Recorder>());
}

TEST_F(WorldTest, DontDestroyOnLoadKeepsRootsOnlyAndUnloadSparesThem) {
    GameObject* kept = world.CreateGameObject("kept");
    GameObject* child = world.CreateGameObject("child", kept);
    GameObject* plain = world.CreateGameObject("plain");
    {
        // The capture's own scope limits the count to the warning for the non-root child.
        LogCapture log;
        world.DontDestroyOnLoad(child);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    world.DontDestroyOnLoad(kept);
    Ref<GameObject> keptRef(kept), childRef(child), plainRef(plain);
    // The plain object goes at once, with no frame stepped, which is why the Refs can be read
    // straight after.
    world.UnloadScene(world.activeScene());
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(childRef) << "children go with their kept root";
    EXPECT_FALSE(plainRef);
}

TEST_F(WorldTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    // Not registered through the macros, so it has to build its own ComponentType; hasUpdate tells
    // the world there is an Update to call.
    struct Thrower : Behaviour {
        const ComponentType& Type() const override {
            static const ComponentType t = [] {
                ComponentType c;
                c.name = "Thrower";
                c.isBehaviour = true;
                c.hasUpdate = true;
                return c;
            }();
            return t;
        }
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject* o = world.CreateGameObject("bad");
    o->AddComponent(std::make_unique<Thrower>());
    world.CreateGameObject("good")->AddComponent<Recorder>();
    LogCapture log;
    world.Step(1.0f / 60);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_TRUE(log.Contains("\"bad\""));
    auto c = Take();
    // The throw must end only that one callback: good still gets its Update in the same frame.
    EXPECT_NE(std::find(c.begin(), c.end(), "good.Update"), c.end());
}

TEST_F(WorldTest, TimeScaleZeroStopsFixedStepsButNotUpdate) {
    world.CreateGameObject("o")->AddComponent<Recorder>();
    world.time().timeScale = 0;
    world.StepFrames(10);
    auto c = Take();
    EXPECT_EQ(std::count(c.begin(), c.end(), "o.FixedUpdate"), 0);
    EXPECT_EQ(std::count(c.begin(), c.end(), "o.Update"), 10);
    // Exact comparison holds because each frame adds a delta of zero; the unscaled clock sums ten
    // frames in floating point and needs a tolerance.
    EXPECT_EQ(world.time().time, 0.0);
    EXPECT_NEAR(world.time().unscaledTime, 10.0 / 60, 1e-6);
}

TEST_F(WorldTest, DeltaTimeIsCappedAndFixedStepsCatchUp) {
    world.CreateGameObject("o")->AddComponent<Recorder>();
    // The 1 s step is cut to 1/3 s, and 0.333 / 0.02 = 16.7, so 16 fixed steps run and about 0.013
    // s remains; uncut, there would be about 50.
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 1.0f / 3.0f);
    auto c = Take();
    EXPECT_EQ(std::count(c.begin(), c.end(), "o.FixedUpdate"), 16);  // 0.333 s of 0.02 s steps
}

TEST_F(WorldTest, StateHashFollowsPlacementAndIsRepeatable) {
    auto build = [](World& w, float x) {
        GameObject* a = w.CreateGameObject("a");
        a->transform().SetPosition(Vector3(x, 0, 0));
        w.CreateGameObject("b", a)->transform().SetLocalPosition(Vector3(0, 1, 0));
        w.StepFrames(3);
        return StateHasher::HashWorld(w);
    };
    World w1, w2, w3;
    // The first two worlds are separate but built alike, so equal hashes show that nothing
    // particular to one world, such as an address, gets in.
    uint64_t h1 = build(w1, 1), h2 = build(w2, 1), h3 = build(w3, 2);
    EXPECT_EQ(h1, h2);
    EXPECT_NE(h1, h3);
}

namespace {
struct LateSystem : WorldSystem {
    explicit LateSystem(World&) {}
    int order() const override { return -5; }  // sorts before the system that makes it
    void OnAdvance(float) override { ++advanced; }
    int advanced = 0;
};
struct MakerSystem : WorldSystem {
    explicit MakerSystem(World& w) : world(w) {}
    void OnAdvance(float) override {
        ++advanced;
        // Creates the system on the first call and finds the existing one on later frames.
        world.GetSystem<LateSystem>();
    }
    World& world;
    int advanced = 0;
};
}  // namespace

TEST_F(WorldTest, ASystemMadeDuringAStageJoinsFromTheNextOne) {
    MakerSystem& maker = world.GetSystem<MakerSystem>();
    world.Step(1.0f / 60);
    // Inserting an entry in front of the one being run shifts the rest along, so a plain index
    // loop would reach the maker a second time.
    EXPECT_EQ(maker.advanced, 1) << "the maker runs once although a system sorted before it appeared";
    EXPECT_EQ(world.GetSystem<LateSystem>().advanced, 0);
    world.Step(1.0f / 60);
    EXPECT_EQ(maker.advanced, 2);
    EXPECT_EQ(world.GetSystem<LateSystem>().advanced, 1);
}

TEST_F(WorldTest, ObjectDestroyedInsideAnOpenBatchRunsNoCallbackAndIsNotWokenAtItsEnd) {
    world.BeginCreationBatch();
    GameObject* kept = world.CreateGameObject("kept");
    kept->AddComponent<Recorder>();
    GameObject* dropped = world.CreateGameObject("dropped");
    dropped->AddComponent<Recorder>();
    world.CreateGameObject("child", dropped)->AddComponent<Recorder>();
    // Takes the child along, so EndCreationBatch must find neither of them still waiting to wake.
    world.DestroyImmediate(dropped);
    EXPECT_TRUE(calls.empty()) << "nothing had woken, so nothing is told of its end";
    EXPECT_EQ(world.objectCount(), 1u);
    world.EndCreationBatch();
    EXPECT_EQ(Take(), (std::vector<std::string>{"kept.Awake", "kept.OnEnable"}));
}

namespace {
// Notes, in its OnDestroy, whether the world was unloading a scene.
class UnloadProbe : public Behaviour {
    PB_COMPONENT(UnloadProbe)
public:
    void OnDestroy() override { calls.push_back(world().isUnloading() ? "unloading" : "play"); }
};
PB_REGISTER_COMPONENT(UnloadProbe)
}  // namespace

TEST_F(WorldTest, UnloadingASceneIsToldApartFromPlayDestruction) {
    GameObject* a = world.CreateGameObject("a");
    a->AddComponent<UnloadProbe>();
    GameObject* b = world.CreateGameObject("b");
    b->AddComponent<UnloadProbe>();
    // This object goes at the end of an ordinary frame and notes "play"; the other goes through
    // UnloadScene and notes "unloading".
    world.Destroy(a);
    world.Step(1.0f / 60);
    world.UnloadScene(b->scene());
    EXPECT_EQ(Take(), (std::vector<std::string>{"play", "unloading"}));
    EXPECT_FALSE(world.isUnloading());
}

namespace {
// Steps its own world from inside its Update, as a confused script might.
class Restepper : public Behaviour {
    PB_COMPONENT(Restepper)
public:
    void Update() override {
        // Counted before the nested Step; were that call to run a frame, it would enter this
        // Update again without end.
        ++updates;
        world().Step(1.0f / 60);
    }
    int updates = 0;
};
PB_REGISTER_COMPONENT(Restepper)
}  // namespace

TEST_F(WorldTest, StepCalledFromInsideAFrameIsRefused) {
    auto* r = world.CreateGameObject("r")->AddComponent<Restepper>();
    world.CreateGameObject("o")->AddComponent<Recorder>();
    LogCapture log;
    world.StepFrames(3);
    EXPECT_EQ(world.time().frameCount, 3u) << "the inner calls ran no frame";
    EXPECT_EQ(r->updates, 3);
    // One refused call per outer frame gives three errors. The first names frame 1, so the frame
    // count has already gone up when Update runs.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("World::Step was called from inside frame 1"));
    auto c = Take();
    EXPECT_EQ(std::count(c.begin(), c.end(), "o.Update"), 3);
    EXPECT_EQ(std::count(c.begin(), c.end(), "o.LateUpdate"), 3) << "the outer frames run to their end";
    EXPECT_FALSE(world.inFrame());
    world.Step(1.0f / 60);
    EXPECT_EQ(world.time().frameCount, 4u) << "a call from outside a frame still steps";
}

namespace {

class Ticker : public Behaviour {
    PB_COMPONENT(Ticker)
public:
    // An empty override is enough to join the per-frame list while adding no work of its own.
    void Update() override {}
};
PB_REGISTER_COMPONENT(Ticker)

// Seconds to unload a scene of `roots` root objects, each with a behaviour in the frame lists;
// `stepped` says whether a frame ran first (objects started and merged into the lists).
double UnloadSeconds(int roots, bool stepped) {
    World world;
    for (int i = 0; i < roots; ++i) world.CreateGameObject("o")->AddComponent<Ticker>();
    if (stepped) world.Step(1.0f / 60);
    // The clock starts after the objects are made and is read before the world itself is torn
    // down, so only the unload is measured.
    const auto start = std::chrono::steady_clock::now();
    world.UnloadScene(world.activeScene());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(world.roots().empty());
    return seconds;
}

}  // namespace

TEST(WorldTeardown, UnloadingGrowsLinearlyWithTheNumberOfRoots) {
    // Eight times the roots may take at most about eight times as long (twenty-four allows for noise;
    // erasing each root from the list one at a time made it sixty-four).
    for (bool stepped : {false, true}) {
        SCOPED_TRACE(stepped ? "after a frame" : "before any frame");
        // The floor of 0.1 ms keeps a very fast small run from making the divisor zero or mere
        // noise.
        const double small = std::max(UnloadSeconds(5'000, stepped), 1e-4);
        const double large = UnloadSeconds(40'000, stepped);
        // For example, with 2 ms for the small run the large one must stay under 48 ms; linear
        // growth would give about 16 ms, quadratic 128 ms.
        EXPECT_LT(large / small, 24.0) << small << " s for 5,000 roots, " << large << " s for 40,000";
    }
}
