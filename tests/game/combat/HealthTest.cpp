/*
 * Checks how a Health component loses and regains life, in which order it raises its change,
 * damage and death events, and how authored values load into it. The fixture puts a Health on one
 * object and a HealthWatcher on another; the watcher turns events into short strings, so a test
 * can compare a whole sequence at once. Dummy and Puncher add the longer route, where a timed
 * coroutine hits through IDamagable and the victim decides whether its health is touched. The
 * loading tests for new components work inside a creation batch, because maxLife is taken from
 * life when the batch ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/routines/Task.h"
#include "game/combat/Health.h"
#include "game/combat/IDamagable.h"

using namespace engine;
using DefaultNamespace::Health;
using DefaultNamespace::IDamagable;

namespace {

// Listens to a health the way health bars do: bound methods on a component of its own.
class HealthWatcher : public Behaviour {
    PB_COMPONENT(HealthWatcher)
public:
    std::vector<std::string> heard;
    Ref<Health> health;
    void Watch(Health* h) {
        health = h;
        h->OnHealthChange.Add(this, &HealthWatcher::Changed);
        h->OnDamageTaken.Add(this, &HealthWatcher::Damaged);
        h->OnDeath.Add(this, &HealthWatcher::Died);
    }
    void Changed(float current, float max) { heard.push_back("change " + Num(current) + "/" + Num(max)); }
    void Damaged(float amount) { heard.push_back("damage " + Num(amount)); }
    void Died() { heard.push_back("death"); }
    // Drops the fraction, so expected strings hold whole numbers: 0.5 life reads as "0" and a blow
    // of 99.5 as "99".
    static std::string Num(float v) { return std::to_string(static_cast<int>(v)); }
};
PB_REGISTER_COMPONENT(HealthWatcher)

// A fighter: the victim decides and passes the hit to its health.
class Dummy : public Behaviour, public IDamagable {
    PB_COMPONENT(Dummy)
public:
    bool shielded = false;
    Ref<GameObject> lastCauser;
    void TakeDamage(float damage, Ref<GameObject> damageCauser) override {
        // Noted before the shield is checked, so a blocked hit still records who dealt it.
        lastCauser = damageCauser;
        if (shielded) return;
        if (auto* h = GetComponent<Health>()) h->ReduceLife(damage);
    }
};
PB_REGISTER_COMPONENT(Dummy)

// Hits whatever IDamagable its target carries, every half second.
class Puncher : public Behaviour {
    PB_COMPONENT(Puncher)
public:
    Ref<GameObject> target;
    // The delay comes first, so the first hit lands half a second after the start. The target is
    // checked again after each delay because it may have been destroyed meanwhile; that ends the
    // loop. A target without an IDamagable merely goes unhurt, and the loop carries on.
    Task Punch() {
        while (true) {
            co_await Delay(0.5);
            if (!target) co_return;
            if (auto* victim = target->GetComponent<IDamagable>()) victim->TakeDamage(30, &gameObject());
        }
    }
};
PB_REGISTER_COMPONENT(Puncher)

class NoReferences : public LoadContext {
public:
    // The records read here hold plain numbers, so there is nothing to resolve.
    Object* ResolveReference(const Json&) override { return nullptr; }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

// Members are initialised in the order they are declared, so world has to stay first: the others
// are created in it. The raw pointers own nothing and are valid only while their objects live in
// world.
struct HealthTest : ::testing::Test {
    World world;
    GameObject* fighter = world.CreateGameObject("fighter");
    Health* health = fighter->AddComponent<Health>();
    HealthWatcher* watcher = world.CreateGameObject("bar")->AddComponent<HealthWatcher>();
    void SetUp() override { watcher->Watch(health); }
    // Empties the list as it returns it, so each call gives only what was heard since the previous
    // one.
    std::vector<std::string> Heard() {
        auto out = watcher->heard;
        watcher->heard.clear();
        return out;
    }
};

}  // namespace

TEST_F(HealthTest, DefaultsAndAuthoredNames) {
    EXPECT_FLOAT_EQ(health->life, 100);
    EXPECT_FLOAT_EQ(health->maxLife, 100);
    EXPECT_FALSE(health->IsDead());
    const ComponentType* type = ComponentRegistry::Find("Health");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->create);
}

TEST_F(HealthTest, ChangesAnnounceInOrderAndClamp) {
    using V = std::vector<std::string>;
    enum class Op { Reduce, Increase };
    struct Step {
        Op op;
        float amount;
    };
    struct Case {
        const char* name;
        float life, maxLife;
        std::vector<Step> steps;
        float lifeAfter;
        bool dead;
        V heard;
    };
    // The damage event carries the amount asked for, not the life actually lost: 20 life hit for
    // 30 stops at 0 but still says "damage 30". Within one blow the order is change, damage, then
    // death if life reached 0.
    const Case cases[] = {
        {"a blow larger than life stops at 0 and kills", 20, 100, {{Op::Reduce, 30}}, 0, true,
         V{"change 0/100", "damage 30", "death"}},
        {"a dead health ignores both operations", 20, 100, {{Op::Reduce, 30}, {Op::Reduce, 5}, {Op::Increase, 50}}, 0,
         true, V{"change 0/100", "damage 30", "death"}},
        {"a blow of 0 is still announced", 100, 100, {{Op::Reduce, 0}}, 100, false, V{"change 100/100", "damage 0"}},
        {"healing stops at the maximum, and is announced at full life too", 80, 100,
         {{Op::Increase, 50}, {Op::Increase, 50}}, 100, false, V{"change 100/100", "change 100/100"}},
        {"healing raises only the change", 40, 100, {{Op::Increase, 10}}, 50, false, V{"change 50/100"}},
        {"exactly 0 before any call dies on the next blow, even of 0", 0, 100, {{Op::Reduce, 0}}, 0, true,
         V{"change 0/100", "damage 0", "death"}},
        {"a blow that leaves life above 0 does not kill", 100, 100, {{Op::Reduce, 99.5f}}, 0.5f, false,
         V{"change 0/100", "damage 99"}},
        {"a blow to exactly 0 kills", 50, 100, {{Op::Reduce, 20}, {Op::Reduce, 30}}, 0, true,
         V{"change 30/100", "damage 20", "change 0/100", "damage 30", "death"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so no life or heard events carry over from the case
        // before.
        World w;
        auto* h = w.CreateGameObject("fighter")->AddComponent<Health>();
        auto* bar = w.CreateGameObject("bar")->AddComponent<HealthWatcher>();
        bar->Watch(h);
        // Written straight to the fields after the component has woken: this raises no event, and
        // waking can no longer replace maxLife.
        h->life = c.life;
        h->maxLife = c.maxLife;
        for (const Step& s : c.steps) {
            if (s.op == Op::Reduce) h->ReduceLife(s.amount);
            else h->IncreaseLife(s.amount);
        }
        EXPECT_FLOAT_EQ(h->life, c.lifeAfter);
        EXPECT_EQ(h->IsDead(), c.dead);
        EXPECT_EQ(bar->heard, c.heard);
    }
}

TEST_F(HealthTest, MaxLifeIsTheAuthoredLifeOnCreation) {
    NoReferences refs;
    // The open batch holds back waking, which leaves time to write the authored life before
    // maxLife is derived from it.
    world.BeginCreationBatch();
    auto* h = world.CreateGameObject("boss")->AddComponent<Health>();
    detail::ReadRecord([h](Fields& f) { h->Describe(f); }, Json{{"life", 250}}, refs);
    h->OnValidate();
    EXPECT_FLOAT_EQ(h->maxLife, 0);  // not yet woken
    world.EndCreationBatch();
    EXPECT_FLOAT_EQ(h->life, 250);
    EXPECT_FLOAT_EQ(h->maxLife, 250);
}

TEST_F(HealthTest, AuthoredLifeBelowOneIsRaisedToOneWithAWarning) {
    NoReferences refs;
    // Has to exist before the record is validated, or the warning would go by uncaptured.
    LogCapture log;
    world.BeginCreationBatch();
    auto* h = world.CreateGameObject("grunt")->AddComponent<Health>();
    detail::ReadRecord([h](Fields& f) { h->Describe(f); }, Json{{"life", 0}}, refs);
    h->OnValidate();
    world.EndCreationBatch();
    EXPECT_FLOAT_EQ(h->life, 1);
    // The maximum follows the raised life of 1, not the authored 0.
    EXPECT_FLOAT_EQ(h->maxLife, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The warning has to name both the object and the field, so that the bad value can be found in
    // the data.
    EXPECT_TRUE(log.Contains("\"grunt\""));
    EXPECT_TRUE(log.Contains("\"life\""));
}

TEST_F(HealthTest, UnknownAuthoredFieldIsRefusedByName) {
    NoReferences refs;
    try {
        detail::ReadRecord([this](Fields& f) { health->Describe(f); }, Json{{"lives", 3}}, refs);
        // Reached only when nothing was thrown, which would mean the unknown field was silently
        // accepted.
        ADD_FAILURE() << "expected a field error";
    } catch (const FieldError& e) {
        EXPECT_NE(std::string(e.what()).find("lives"), std::string::npos);
    }
}

TEST_F(HealthTest, DeathIsAnnouncedOnceWhenAListenerHitsAgain) {
    health->life = 10;
    bool hitAgain = false;
    health->OnHealthChange.Add("hit again", [&](float current, float) {
        // The inner ReduceLife raises this same event with life still at 0, so without the flag
        // the listener would call itself without end.
        if (current > 0 || hitAgain) return;
        hitAgain = true;
        health->ReduceLife(5);
    });
    health->ReduceLife(10);
    // The watcher was added first, so it hears "change 0/100" before the second listener strikes.
    // The inner blow of 5 then runs to its end, giving change, damage 5 and death, before the
    // outer blow resumes with damage 10. Death is not raised again, as the inner call already did
    // so.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"change 0/100", "change 0/100", "damage 5", "death", "damage 10"}));
    EXPECT_TRUE(health->IsDead());
}

TEST_F(HealthTest, ListenerThatDestroysTheFighterEndsTheAnnouncement) {
    GameObject* other = world.CreateGameObject("other");
    auto* victim = other->AddComponent<Health>();
    bool damageHeard = false;
    // Destroys the Health while its own ReduceLife is still running. That call must notice on
    // return and stop before it raises OnDamageTaken.
    victim->OnHealthChange.Add("remove", [&](float, float) { world.DestroyImmediate(other); });
    victim->OnDamageTaken.Add("late", [&](float) { damageHeard = true; });
    victim->ReduceLife(500);
    EXPECT_FALSE(damageHeard);
}

TEST_F(HealthTest, DestroyedListenerIsSkipped) {
    world.Destroy(&watcher->gameObject());
    // The destruction is complete after this frame, while the three handlers were never removed by
    // hand. The watcher pointer must not be used from here on, so the test looks at life alone.
    world.StepFrames(1);
    health->ReduceLife(10);
    EXPECT_FLOAT_EQ(health->life, 90);
}

TEST_F(HealthTest, BlowsOverTimeKillOnceThroughTheDamageContract) {
    auto* dummy = fighter->AddComponent<Dummy>();
    auto* puncher = world.CreateGameObject("puncher")->AddComponent<Puncher>();
    puncher->target = fighter;
    puncher->Punch().Forget();
    // Hits fall at 0.5 and 1.0 s, taking life from 100 to 70 and then 40; the next is due at 1.5
    // s, safely between two checks.
    world.RunFor(1.25);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"change 70/100", "damage 30", "change 40/100", "damage 30"}));
    EXPECT_EQ(dummy->lastCauser.Get(), &puncher->gameObject());

    dummy->shielded = true;  // the victim decides whether a hit counts
    world.RunFor(0.5);
    EXPECT_TRUE(Heard().empty());
    dummy->shielded = false;
    // The shielded hit at 1.5 s cost nothing, so those at 2.0 and 2.5 s take life from 40 to 10
    // and then to 0.
    world.RunFor(1.0);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"change 10/100", "damage 30", "change 0/100", "damage 30", "death"}));
    // The puncher keeps hitting the dead fighter during these two seconds, and none of it may be
    // announced.
    world.RunFor(2.0);
    EXPECT_EQ(Heard(), (std::vector<std::string>{}));
    EXPECT_FLOAT_EQ(health->life, 0);

    // The causer's object is held weakly: once gone it reads as none.
    world.Destroy(&puncher->gameObject());
    world.StepFrames(1);
    EXPECT_FALSE(dummy->lastCauser);
}
