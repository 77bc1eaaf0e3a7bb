/*
 * Exercises the animator by stepping a World by hand and looking at what its clip events did to
 * scripts on the same object. The fixture builds fighters that share one controller asset; their
 * FighterScript turns each clip event into a Call appended to a list at namespace scope, and the
 * tests then count those calls or compare their order, argument and time. State, parameters and
 * normalized time are read straight from the Animator between steps. Because the list outlives
 * worlds and scripts, it has to be cleared before each scenario, which the fixture's constructor
 * does per test and the looping tests repeat per case.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One event delivery as the script saw it: who holds the script's label, time is the world's clock
// at delivery, and arg is the argument turned into text so that events with different parameter
// types fit one list.
struct Call {
    std::string who;
    std::string method;
    double time;
    std::string arg;
};
// Kept outside the scripts, which some tests destroy.
std::vector<Call> calls;

// A fighter's script: receives the events of TestCharacter.json.
class FighterScript : public Behaviour {
    PB_COMPONENT(FighterScript)
public:
    // The name given to Method is the one a clip event is matched by, so these strings must agree
    // with the events in the fixture's clips. The parameter types differ on purpose: string, int,
    // float and none each take a different route from the clip's argument to the call.
    void Describe(Fields& f) override {
        f.Field("label", label);
        f.Method("AttackKick", &FighterScript::AttackKick);
        f.Method("Footstep", &FighterScript::Footstep);
        f.Method("Muzzle", &FighterScript::Muzzle);
        f.Method("BateoStart", &FighterScript::BateoStart);
        f.Method("BateoHit", &FighterScript::BateoHit);
        f.Method("BateoFinish", &FighterScript::BateoFinish);
    }
    void AttackKick(std::string how) { Record("AttackKick", how); }
    void Footstep(int foot) { Record("Footstep", std::to_string(foot)); }
    // std::to_string writes six decimals, so 0.5 becomes "0.500000" and the first three characters
    // leave "0.5".
    void Muzzle(float flash) { Record("Muzzle", std::to_string(flash).substr(0, 3)); }
    void BateoStart() {
        Record("BateoStart", "");
        // Locals only from here: this script may be among the objects destroyed.
        World& w = world();
        // Both lists are copied before anything is destroyed, since DestroyImmediate may delete
        // this script and its vectors in the middle of the loop. The world reference is fetched
        // beforehand for the same reason: world() could not be called on a deleted script.
        const std::vector<GameObject*> later = destroyLaterOnSwingStart;
        const std::vector<GameObject*> now = destroyOnSwingStart;
        for (GameObject* o : later) w.Destroy(o);
        for (GameObject* o : now) w.DestroyImmediate(o);
    }
    void BateoHit() { Record("BateoHit", ""); }
    void BateoFinish() { Record("BateoFinish", ""); }

    std::string label = "fighter";
    std::vector<GameObject*> destroyOnSwingStart;
    std::vector<GameObject*> destroyLaterOnSwingStart;

private:
    // Reads label and the world's clock from the script, so it has to run while the script is
    // alive; BateoStart therefore records before it destroys anything.
    void Record(const std::string& method, const std::string& arg) {
        calls.push_back({label, method, world().time().time, arg});
    }
};
PB_REGISTER_COMPONENT(FighterScript)

// Declares only the kick: both scripts of one object get it.
class KickCounter : public Behaviour {
    PB_COMPONENT(KickCounter)
public:
    // The event name is bound to a method called Kick that takes no argument, although the clip
    // passes "kick" with it. The call still arrives, so a receiver may leave the argument out.
    void Describe(Fields& f) override { f.Method("AttackKick", &KickCounter::Kick); }
    void Kick() { ++kicks; }
    int kicks = 0;
};
PB_REGISTER_COMPONENT(KickCounter)

std::shared_ptr<AnimatorControllerAsset> TestCharacter() {
    // Loaded on first use and then shared by the fighters of all tests in the process. A test that
    // changed the asset itself would therefore affect the ones after it; parameters and play state
    // are set through the Animator instead.
    static std::shared_ptr<AnimatorControllerAsset> asset =
        AnimatorControllerAsset::LoadFile(std::string(PB_TEST_FIXTURES) + "/animators/TestCharacter.json");
    return asset;
}

// Counts recorded calls of one method. An empty who matches every label, so leaving it out adds up
// the calls of all fighters in the test.
int Count(const std::string& method, const std::string& who = "") {
    int n = 0;
    for (const auto& c : calls) n += c.method == method && (who.empty() || c.who == who) ? 1 : 0;
    return n;
}

struct AnimatorTest : ::testing::Test {
    AnimatorTest() { calls.clear(); }

    // Adds the animator with its controller first and the receiving script second, then labels the
    // script with the object's name so that Count can tell fighters apart. The returned pointer
    // belongs to the world and dies with its object. With a parent, the fighter takes on the
    // parent's active state, which the panel test relies on.
    Animator* MakeFighter(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = world.CreateGameObject(name, parent);
        auto* a = o->AddComponent<Animator>();
        a->SetController(TestCharacter());
        o->AddComponent<FighterScript>()->label = name;
        return a;
    }

    World world;
};

TEST_F(AnimatorTest, TriggerPlaysTheAttackWhoseEventCallsTheScriptOnceAtItsTime) {
    Animator* a = MakeFighter("player");
    world.StepFrames(10);
    // Taken after ten frames and before the trigger is set, so the kick's time is measured as a
    // difference and not from the world's start.
    const double triggeredAt = world.time().time;
    a->SetTrigger("Attack");
    world.Step(kFrame);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Attack"));
    world.RunFor(2.0);
    ASSERT_EQ(Count("AttackKick"), 1);
    // The strike's first frame moves it one frame in; the kick is at 0.35 s of the clip.
    EXPECT_NEAR(calls[0].time - triggeredAt, 0.35, kFrame + 1e-4);
    EXPECT_EQ(calls[0].arg, "kick");
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(a->GetBool("Attack"));  // the trigger was spent on the transition
}

TEST_F(AnimatorTest, EventReachesEveryScriptOfTheObjectThatDeclaresIt) {
    Animator* a = MakeFighter("player");
    auto* counter = a->gameObject().AddComponent<KickCounter>();
    auto* other = world.CreateGameObject("bystander")->AddComponent<KickCounter>();
    a->Play("Attack");
    world.RunFor(1.0);
    EXPECT_EQ(Count("AttackKick"), 1);
    EXPECT_EQ(counter->kicks, 1);
    EXPECT_EQ(other->kicks, 0);  // another object's script is not the animator's
}

TEST_F(AnimatorTest, EventArgumentsReachTheMethodInItsOwnType) {
    Animator* a = MakeFighter("player");
    // Moving puts layer 0 in Run, whose footstep comes at 0.35 s, while Shoot plays on layer 1.
    // Half a second is long enough for both layers to fire, so an int and a float argument are
    // checked in one run.
    a->SetBool("IsMoving", true);
    a->Play("Shoot", 1);
    world.RunFor(0.5);
    ASSERT_GE(Count("Footstep"), 1);
    ASSERT_EQ(Count("Muzzle"), 1);
    for (const auto& c : calls) {
        if (c.method == "Footstep") {
            EXPECT_EQ(c.arg, "1");
        } else if (c.method == "Muzzle") {
            EXPECT_EQ(c.arg, "0.5");
        }
    }
}

TEST_F(AnimatorTest, LongFrameDoesNotSkipAStateEvent) {
    struct Case {
        const char* state;
        float frame;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Attack", 0.3f, {"AttackKick"}},                              // 0.35 lies inside the second frame
        {"Bat_Swing", 0.3f, {"BateoStart", "BateoHit", "BateoFinish"}},  // two in the first frame
        {"Bat_Swing", 1.0f / 3.0f, {"BateoStart", "BateoHit", "BateoFinish"}},
    };
    // Each case gets its own world and an emptied list, because the fixture clears the calls just
    // once per test. Four frames of 0.3 s cover 1.2 s, enough for either state to fire its last
    // event. Comparing the whole list checks order and repeats as well as presence: an event fired
    // twice at a frame boundary fails just as a skipped one does.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " with frames of " + std::to_string(c.frame));
        calls.clear();
        World w;
        GameObject* o = w.CreateGameObject("fighter");
        auto* a = o->AddComponent<Animator>();
        a->SetController(TestCharacter());
        o->AddComponent<FighterScript>();
        a->Play(c.state);
        w.StepFrames(4, c.frame);
        std::vector<std::string> got;
        for (const auto& call : calls) got.push_back(call.method);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(AnimatorTest, PlayOnLayerOneLeavesLayerZeroAlone) {
    Animator* a = MakeFighter("player");
    a->SetBool("IsMoving", true);
    world.StepFrames(6);
    ASSERT_TRUE(a->GetCurrentStateInfo(0).IsName("Run"));
    // Six frames are about 0.1 s, at most a seventh of the 0.7 s loop, so the next frame cannot
    // wrap. That is why the check below may simply add one frame's share, 1/60 / 0.7, or about
    // 0.024.
    float before = a->GetCurrentStateInfo(0).normalizedTime;

    a->Play("Shoot", 1);
    EXPECT_TRUE(a->GetCurrentStateInfo(1).IsName("Shoot"));
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Run"));
    world.Step(kFrame);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Run"));
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, before + kFrame / 0.7f, 1e-4);
    EXPECT_EQ(a->GetCurrentStateInfo(2).name, "Empty");
}

TEST_F(AnimatorTest, PlayWithoutLayerFindsTheStateOnAnyLayerAndRestartsIt) {
    Animator* a = MakeFighter("player");
    a->Play("Bat_Swing");
    EXPECT_TRUE(a->GetCurrentStateInfo(2).IsName("Bat_Swing"));
    world.RunFor(0.2);
    // After 0.2 s the normalized time exceeds 0.2 because the swing is shorter than one second.
    // This also shows the first swing was under way before the restart sets it back to zero.
    EXPECT_GT(a->GetCurrentStateInfo(2).normalizedTime, 0.2f);
    a->Play("Bat_Swing");  // a second swing while the first is current starts over
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(2).normalizedTime, 0.0f);
    world.RunFor(1.0);
    EXPECT_EQ(Count("BateoStart"), 2);
    EXPECT_EQ(Count("BateoHit"), 1);  // the first swing was cut before its hit at 0.3 s
    EXPECT_EQ(Count("BateoFinish"), 1);
}

TEST_F(AnimatorTest, StateLengthIsKnownRightAfterPlayOnAJustActivatedObject) {
    // The fighter is created below an inactive panel, so the three frames pass without its
    // animator starting. Activating the panel and asking for state info follow with no step
    // between them, which means the answers cannot come from a frame's advance.
    GameObject* panel = world.CreateGameObject("gameOverPanel");
    panel->SetActive(false);
    Animator* a = MakeFighter("defeat", panel);
    world.StepFrames(3);  // the panel's animator has never woken

    panel->SetActive(true);
    // Its default state is known before any frame has advanced it...
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).length, 2.0f);
    // ...and so is the state it was just told to play.
    a->Play("Death");
    AnimatorStateInfo info = a->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("Death"));
    EXPECT_FLOAT_EQ(info.length, 1.6f);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorFiresNoEventsAndResumesWhenEnabled) {
    struct Case {
        bool keepState;
        const char* stateAfterEnable;
    };
    // Without keepState, disabling drops both the current state and the parameters, so the
    // animator comes back in Idle with IsMoving false and has to be told to run again. With it,
    // Run continues from 0.5 s.
    for (const Case c : {Case{false, "Idle"}, Case{true, "Run"}}) {
        SCOPED_TRACE(c.keepState ? "keeping its state" : "starting over");
        calls.clear();
        World w;
        GameObject* o = w.CreateGameObject("runner");
        auto* a = o->AddComponent<Animator>();
        a->SetController(TestCharacter());
        a->SetKeepStateOnDisable(c.keepState);
        o->AddComponent<FighterScript>();

        a->SetBool("IsMoving", true);
        a->Play("Run");  // 0.7 s loop with a footstep at 0.35
        w.RunFor(0.5);
        ASSERT_EQ(Count("Footstep"), 1);
        a->SetEnabled(false);
        w.RunFor(2.0);
        EXPECT_EQ(Count("Footstep"), 1);

        a->SetEnabled(true);
        EXPECT_EQ(a->GetCurrentStateInfo(0).name, c.stateAfterEnable);
        EXPECT_EQ(a->GetBool("IsMoving"), c.keepState);
        if (!c.keepState) {
            a->SetBool("IsMoving", true);
            a->Play("Run");
        }
        // One second gives exactly one more step in both cases. A new play fires at 0.35 and would
        // next fire at 1.05, just past the end; the kept play goes from 0.5 to 1.5 and crosses
        // 1.05 but not 1.75.
        w.RunFor(1.0);
        // Starting over: steps at 0.35 of the new play. Kept: at 1.05 of the old one, 0.55 s on.
        EXPECT_EQ(Count("Footstep"), 2);
    }
}

TEST_F(AnimatorTest, AnimatorReEnabledAfterBeingDisabledStartsClean) {
    // The melee fighter's death: disable, wait, enable, play the death.
    Animator* a = MakeFighter("melee");
    a->SetBool("IsMoving", true);
    a->SetFloat("AttackSpeed", 2.0f);
    world.StepFrames(3);
    // The trigger is set and the animator disabled without a frame between, so it is still pending
    // at that moment. If it survived the disable, the attack could start after enabling and its
    // kick would be counted at the end.
    a->SetTrigger("Attack");
    a->SetEnabled(false);
    world.StepFrames(2);
    a->SetEnabled(true);
    EXPECT_FALSE(a->GetBool("Attack"));
    EXPECT_FALSE(a->GetBool("IsMoving"));
    EXPECT_FLOAT_EQ(a->GetFloat("AttackSpeed"), 1.0f);
    a->Play("Death");
    world.RunFor(1.0);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Death"));
    EXPECT_EQ(Count("AttackKick"), 0);
}

TEST_F(AnimatorTest, DeactivatedObjectsAnimatorDoesNotAdvance) {
    Animator* a = MakeFighter("player");
    a->Play("Attack");
    world.Step(kFrame);
    // Keeping the state is what lets the attack resume. Otherwise reactivation would return to the
    // default state and the kick expected at the end would not come.
    a->SetKeepStateOnDisable(true);
    a->gameObject().SetActive(false);
    float frozen = a->GetCurrentStateInfo(0).normalizedTime;
    world.RunFor(1.0);
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).normalizedTime, frozen);
    EXPECT_EQ(Count("AttackKick"), 0);
    a->gameObject().SetActive(true);
    // The clip stood one frame in when it was frozen, so one more second carries it past the kick
    // at 0.35 s once.
    world.RunFor(1.0);
    EXPECT_EQ(Count("AttackKick"), 1);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesTheAnimator) {
    Animator* a = MakeFighter("player");
    a->Play("Attack");
    world.Step(kFrame);
    float before = a->GetCurrentStateInfo(0).normalizedTime;
    // The animator stays enabled here; the world's scaled time stops, so two seconds of frames add
    // nothing to the clip.
    world.time().timeScale = 0.0f;
    world.RunFor(2.0);
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).normalizedTime, before);
    EXPECT_EQ(Count("AttackKick"), 0);
    world.time().timeScale = 1.0f;
    world.RunFor(1.0);
    EXPECT_EQ(Count("AttackKick"), 1);
}

TEST_F(AnimatorTest, SpeedScalesPlayAndZeroHoldsIt) {
    Animator* a = MakeFighter("player");
    a->Play("Idle");
    a->SetSpeed(2.0f);
    world.RunFor(0.5);
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3);  // 1 s of a 2 s loop
    // A negative speed is stored as zero instead of playing backwards, so the position reached
    // above must still hold half a second later.
    a->SetSpeed(-1.0f);
    EXPECT_FLOAT_EQ(a->speed(), 0.0f);
    world.RunFor(0.5);
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3);
}

TEST_F(AnimatorTest, ParametersByIdMatchParametersByName) {
    Animator* a = MakeFighter("player");
    // StringToHash can be evaluated at compile time, so a script can keep an id as a constant.
    // Each pair below writes through one form and reads through the other, which fails if names
    // and ids ever lead to different parameters. GetBool on a trigger tells whether it is still
    // pending.
    static constexpr int kIsMoving = Animator::StringToHash("IsMoving");
    a->SetBool(kIsMoving, true);
    EXPECT_TRUE(a->GetBool("IsMoving"));
    a->SetInteger("Weapon", 2);
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Weapon")), 2);
    a->SetTrigger(Animator::StringToHash("Die"));
    EXPECT_TRUE(a->GetBool("Die"));
    a->ResetTrigger("Die");
    EXPECT_FALSE(a->GetBool(Animator::StringToHash("Die")));
}

TEST_F(AnimatorTest, EventsThatDestroyObjectsDuringTheAdvanceAreSafe) {
    Animator* first = MakeFighter("first");
    Animator* second = MakeFighter("second");
    Animator* third = MakeFighter("third");
    auto* script = first->GetComponent<FighterScript>();
    // The first swing's start removes the second fighter at once and itself, and the third at the
    // end of the frame.
    script->destroyOnSwingStart = {&second->gameObject(), &first->gameObject()};
    script->destroyLaterOnSwingStart = {&third->gameObject()};
    for (Animator* a : {first, second, third}) a->Play("Bat_Swing");

    world.Step(0.3f);  // covers BateoStart and BateoHit of each swing
    EXPECT_EQ(Count("BateoStart", "first"), 1);
    EXPECT_EQ(Count("BateoHit", "first"), 0);  // it was destroyed by the event before
    EXPECT_EQ(Count("BateoStart", "second"), 0);
    EXPECT_EQ(Count("BateoStart", "third"), 1);  // pending destruction is still live
    EXPECT_EQ(Count("BateoHit", "third"), 1);
    // Looked up by name because the Animator pointers above dangle once their objects are
    // destroyed. Third is gone as well, since its delayed destruction is carried out at the end of
    // the step.
    EXPECT_EQ(world.Find("first"), nullptr);
    EXPECT_EQ(world.Find("second"), nullptr);
    EXPECT_EQ(world.Find("third"), nullptr);
    world.RunFor(1.0);
    EXPECT_EQ(Count("BateoFinish"), 0);
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnceAndGoesOn) {
    GameObject* o = world.CreateGameObject("prop");
    auto* a = o->AddComponent<Animator>();
    a->SetController(TestCharacter());
    LogCapture log;
    // This object has an animator but no script. Playing the attack twice sends the unreceived
    // event twice, so a count of one shows that the warning is not repeated per delivery.
    a->Play("Attack");
    world.RunFor(1.0);
    a->Play("Attack");
    world.RunFor(1.0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("AttackKick"));
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, AnimatorWithoutControllerWarnsOnceAndReadsDefaults) {
    auto* a = world.CreateGameObject("empty")->AddComponent<Animator>();
    LogCapture log;
    world.StepFrames(3);  // advancing without a controller is quiet
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Play, SetTrigger and the two state queries all run without a controller, yet they share a
    // single warning. The queries answer with an empty name and zero length instead of failing.
    a->Play("Attack");
    a->SetTrigger("Attack");
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "");
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).length, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("no controller"));
}

TEST_F(AnimatorTest, AuthoredControllerFieldReadsTheAsset) {
    // Stands in for the loader: the one known asset path leads to the shared test controller and
    // anything else to null. Object references do not occur in this record.
    struct Context : LoadContext {
        Object* ResolveReference(const Json&) override { return nullptr; }
        std::shared_ptr<Asset> ResolveAsset(const Json& v) override {
            return v["asset"] == "assets/anim/TestCharacter.json" ? TestCharacter() : nullptr;
        }
    } ctx;
    auto* a = world.CreateGameObject("authored")->AddComponent<Animator>();
    Json authored = {{"controller", {{"asset", "assets/anim/TestCharacter.json"}}}, {"speed", 0.5}};
    // ReadRecord hands a reading Fields to the animator's Describe, so the JSON keys must match
    // the names declared there. After one second at speed 0.5 the clip is 0.5 s into its 2 s loop,
    // hence 0.25.
    detail::ReadRecord([a](Fields& f) { a->Describe(f); }, authored, ctx);
    EXPECT_TRUE(a->hasController());
    EXPECT_EQ(a->layerCount(), 3);
    EXPECT_FLOAT_EQ(a->speed(), 0.5f);
    world.RunFor(1.0);
    EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-3);  // half speed through a 2 s loop
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Declares the footstep with a string where the clip passes a number.
class WrongFootstep : public Behaviour {
    PB_COMPONENT(WrongFootstep)
public:
    void Describe(Fields& f) override { f.Method("Footstep", &WrongFootstep::Footstep); }
    void Footstep(std::string) {}
};
PB_REGISTER_COMPONENT(WrongFootstep)

TEST_F(AnimatorTest, ClipEventWhoseArgumentDoesNotFitTheMethodIsRefusedAtLoad) {
    Animator* fits = MakeFighter("player");
    EXPECT_NO_THROW(fits->OnValidate()) << "every event fits, and one nothing declares is left to delivery";

    GameObject* o = world.CreateGameObject("wrong");
    auto* a = o->AddComponent<Animator>();
    a->SetController(TestCharacter());
    o->AddComponent<WrongFootstep>();
    // Caught by hand instead of with EXPECT_THROW so that the message can be checked. It has to
    // lead an author to both sides of the mismatch: the event and its state in the clip, and the
    // object with the type its method takes.
    try {
        a->OnValidate();
        ADD_FAILURE() << "no error";
    } catch (const FieldError& e) {
        EXPECT_NE(std::string(e.what()).find("clip event \"Footstep\" of state \"Run\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("on \"wrong\" takes a string, got 1"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Its footstep throws, as a script with a fault would.
class StumblingScript : public Behaviour {
    PB_COMPONENT(StumblingScript)
public:
    void Describe(Fields& f) override { f.Method("Footstep", &StumblingScript::Footstep); }
    void Footstep(int) {
        // Counted before the throw, so steps holds the number of attempts even though no call
        // returns normally.
        ++steps;
        throw std::runtime_error("tripped");
    }
    int steps = 0;
};
PB_REGISTER_COMPONENT(StumblingScript)

TEST_F(AnimatorTest, ClipEventWhoseMethodThrowsIsLoggedWithItsOwnerAndTheFrameGoesOn) {
    Animator* a = MakeFighter("runner");
    auto* stumbler = a->gameObject().AddComponent<StumblingScript>();
    a->SetBool("IsMoving", true);
    LogCapture log;
    EXPECT_NO_THROW(world.RunFor(1.0)) << "the exception must not leave the frame";
    EXPECT_GE(stumbler->steps, 1);
    EXPECT_TRUE(log.Contains("clip event StumblingScript::Footstep on \"runner\" failed: tripped")) << log.lines().size();
    // Both scripts sit on the runner. Equal counts mean that a throw in one receiver does not keep
    // the event from the other on any step. The frame count below shows that the run went its full
    // second of about 60 frames.
    EXPECT_EQ(Count("Footstep", "runner"), stumbler->steps) << "the other script of the object still hears every step";
    EXPECT_GT(world.time().frameCount, 59u);
}

}  // namespace
}  // namespace engine
