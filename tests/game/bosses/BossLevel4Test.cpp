/*
 * Checks a boss that burns the player while they stand in a trigger box in front of him. The
 * fixture builds him with that box, two looping nozzles and a bar on the HUD, and the tests move
 * the player by hand and step the world. Contact time adds up against hitRate, so positions and
 * run lengths decide how many hits are recorded. The second test ends the flame by two routes,
 * chasing and healing.
 */
#include "game/bosses/BossLevel4.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/bosses/BossTestRig.h"

using namespace engine;
using BossesTest::BossRig;
using DefaultNamespace::BossLevel4;

namespace {
class BossLevel4Test : public BossRig {
protected:
    // El Soldador facing +z, his flame box reaching from 0.4 to 4.8 m ahead.
    BossLevel4* MakeSoldador(float hitRate) {
        MakeBossBar();
        return MakeBoss<BossLevel4>(Vector3(0, 0, 0), 750, "Boss_Soldador", [&](BossLevel4& b) {
            GameObject* flame = world.CreateGameObject("Llama", &b.gameObject());
            auto* box = flame->AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            // The half width is 0.9 m, so a player moved to x = 3 is clear of the flame while one
            // at x = 0 is in it.
            box->SetCenter(Vector3(0, 1, 2.6f));
            box->SetSize(Vector3(1.8f, 2, 4.4f));
            b.flameColliderDetector = flame->AddComponent<FlameColliderDetector>();
            for (const char* name : {"Boquilla_Izq", "Boquilla_Der"}) {
                auto* p = world.CreateGameObject(name, &b.gameObject())->AddComponent<ParticleSystem>();
                p->SetPlayOnAwake(false);
                p->SetLoop(true);
                b.fireParticleSystem.emplace_back(p);
            }
            b.hitRate = hitRate;
            b.attackRange = 4;
            b.attackDetectionRange = 8;
            b.attackTime = 0.5f;
            b.attackDamage = 6;
            b.probabilityToFail = 100;  // the flame has no hit roll
            b.enemySpeed = 0;
        });
    }
    bool FlamesOn(BossLevel4& b) {
        // One stopped nozzle makes the answer false, and an empty list gives true.
        for (auto& f : b.fireParticleSystem)
            if (!f->isPlaying()) return false;
        return true;
    }
};
}  // namespace

TEST_F(BossLevel4Test, EveryHitRateSecondsInTheFlameIsAHitAndContactTimeCarriesOver) {
    MakePlayer(Vector3(0, 0, 20));
    BossLevel4* boss = MakeSoldador(0.5f);
    boss->detectionTrigger->ChangeRange(40);
    MovePlayer(Vector3(0, 0, 3.5f));  // in range, but wait outside the flame first
    ASSERT_TRUE(RunUntil([&] { return boss->usingFire(); }, 2));
    EXPECT_TRUE(FlamesOn(*boss));
    EXPECT_TRUE(boss->anim->GetBool("IsShooting"));
    // The player is inside the box now: 1.2 s of contact gives two hits.
    world.RunFor(1.2, kFrame);
    EXPECT_EQ(testPlayer()->hits.size(), 2u);
    EXPECT_FLOAT_EQ(testPlayer()->hits[0].damage, 6);
    MovePlayer(Vector3(3, 0, 3.5f));  // beside the flame, still in range
    world.RunFor(1, kFrame);
    EXPECT_EQ(testPlayer()->hits.size(), 2u) << "no contact, no hit";
    MovePlayer(Vector3(0, 0, 3.5f));
    // The 0.2 s kept from before plus 0.35 s makes 0.55 s, past the 0.5 s rate; 0.35 s by itself
    // would give no hit.
    world.RunFor(0.35, kFrame);
    EXPECT_EQ(testPlayer()->hits.size(), 3u) << "the 0.2 s left over counts toward the next hit";
}

TEST_F(BossLevel4Test, TheFlamesGoOutWhenItChasesOrStartsToHeal) {
    MakePlayer(Vector3(0, 0, 3));
    BossLevel4* boss = MakeSoldador(0.4f);
    boss->detectionTrigger->ChangeRange(40);
    ASSERT_TRUE(RunUntil([&] { return boss->usingFire(); }, 2));
    // 12 m is beyond attackRange 4 and attackDetectionRange 8 but inside the detection range of
    // 40, so he goes back to chasing.
    MovePlayer(Vector3(0, 0, 12));
    world.StepFrames(3);
    EXPECT_FALSE(boss->usingFire());
    EXPECT_FALSE(FlamesOn(*boss));
    MovePlayer(Vector3(0, 0, 3));
    ASSERT_TRUE(RunUntil([&] { return boss->usingFire(); }, 2));
    // The threshold drops to 10 so that a single hit of 10 reaches it while the flames are on.
    boss->takenDamageToHeal = 10;
    boss->TakeDamage(10, nullptr);
    EXPECT_TRUE(boss->isHealing);
    EXPECT_FALSE(boss->usingFire());
    EXPECT_FALSE(boss->fireParticleSystem[0]->isPlaying());
}
