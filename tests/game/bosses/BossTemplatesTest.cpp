/*
 * Loads the boss, warhead, explosion and enemy bar templates from the game content and compares
 * the built objects with the planned values. The bosses go through one table-driven loop: a row
 * names a template, which is instantiated at the origin, checked and destroyed before the next.
 * Shared checks use BossBase, and casts to the concrete classes add those that concern a single
 * kind. The remaining tests cover the projectile with its blast effect and the enemy bar.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/Instantiate.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/bosses/BossFinalLevel.h"
#include "game/bosses/BossLevel1.h"
#include "game/bosses/BossLevel3.h"
#include "game/bosses/BossLevel4.h"
#include "game/bosses/Warhead.h"
#include "game/enemies/HealthBarEnemyUI.h"
#include "tests/game/GameContent.h"
#include "tests/game/bosses/BossTestRig.h"

using namespace engine;
using BossesTest::BossRig;

namespace {

// One row of the plan: the numbers the template must give and the state its animator must be able
// to play for a death. healRate is multiplied by 5 before it is compared.
struct BossCase {
    const char* file;
    const char* type;
    float life, takenDamageToHeal, healRate, attackRange, attackTime, attackDamage;
    const char* deathState;
};

// The five bosses as the content plan sets them.
const BossCase kBosses[] = {
    {"El_Tuerto", "BossLevel1", 400, 180, 1, 8, 0.8f, 7, "Death"},
    {"La_Patrona", "BossLevel1", 500, 200, 1, 10, 0.35f, 3, "Death"},
    {"El_Gordo", "BossLevel3", 600, 250, 1, 8, 2.2f, 10, "Death"},
    {"El_Soldador", "BossLevel4", 750, 300, 1, 4, 0.5f, 6, "Death"},
    {"El_Coronel", "BossFinalLevel", 850, 350, 1.2f, 11, 1.6f, 16, "Run_End"},
};

class BossTemplatesTest : public BossRig {
protected:
    // A file that can't be loaded is recorded as a failure here and gives null, so callers stop
    // with ASSERT_NE before they touch the object.
    GameObject* Load(const std::string& file) {
        TemplateRef source = TemplateRef::FromFile(file);
        EXPECT_TRUE(source) << file;
        return source ? Instantiate(world, source, Vector3(0, 0, 0), Rotation::Identity()) : nullptr;
    }
};

}  // namespace

TEST_F(BossTemplatesTest, EveryBossIsBuiltAsThePlanSays) {
    gamecontent::GameContent content;
    for (const BossCase& c : kBosses) {
        SCOPED_TRACE(c.file);
        GameObject* root = Load(std::string("templates/bosses/") + c.file + ".json");
        ASSERT_NE(root, nullptr);
        auto* boss = root->GetComponent<DefaultNamespace::BossBase>();
        ASSERT_NE(boss, nullptr);
        // The pointer is to the base class, so the name tells which boss class the template really
        // attached.
        EXPECT_EQ(boss->Type().name, c.type);
        EXPECT_EQ(root->tag(), "Enemy");
        EXPECT_EQ(root->layer(), Layers::NameToLayer("Enemy"));
        EXPECT_NE(dynamic_cast<CapsuleCollider*>(root->GetComponent<Collider>()), nullptr);
        EXPECT_FLOAT_EQ(boss->healthComponent()->life, c.life);
        EXPECT_FLOAT_EQ(boss->takenDamageToHeal, c.takenDamageToHeal);
        // The product is compared, so a template may split it between the two fields: 1.2 * 5 = 6
        // for El_Coronel, 5 for the others.
        EXPECT_FLOAT_EQ(boss->healRate * boss->healQuantity, c.healRate * 5);
        EXPECT_FLOAT_EQ(boss->attackRange, c.attackRange);
        EXPECT_FLOAT_EQ(boss->attackTime, c.attackTime);
        EXPECT_FLOAT_EQ(boss->attackDamage, c.attackDamage);
        EXPECT_GE(boss->attackViewRange, 60);
        EXPECT_EQ(boss->probabilityToRun, 0) << "a boss never runs away";
        EXPECT_FLOAT_EQ(boss->percentageToDropAPickUp, 0);
        ASSERT_TRUE(boss->detectionTrigger);
        EXPECT_FLOAT_EQ(boss->detectionTrigger->thisCollider()->radius(), 4);
        EXPECT_NE(boss->healthBar(), nullptr);
        ASSERT_TRUE(boss->anim);
        for (const char* parameter : {"Speed", "IsHealing", "IsShooting"})
            EXPECT_TRUE(boss->anim->HasParameter(parameter)) << parameter;
        // Playing the state and reading it back shows that the controller has it on layer 0;
        // El_Coronel ends in Run_End where the others use Death.
        boss->anim->Play(c.deathState);
        EXPECT_TRUE(boss->anim->GetCurrentStateInfo(0).IsName(c.deathState));
        // The cast gives null for the other classes, so these checks are skipped for them.
        if (auto* gordo = dynamic_cast<DefaultNamespace::BossLevel3*>(boss)) {
            EXPECT_TRUE(gordo->grenadeWeapon);
            EXPECT_TRUE(gordo->grenadePivot);
            EXPECT_EQ(gordo->animator.Get(), gordo->anim.Get());
            EXPECT_EQ(gordo->randomGranadesToThrow, Vector2(2, 4));
            // The throw is read on layer 1, apart from the death state on layer 0.
            gordo->animator->Play("Gordo_Lanzar");
            EXPECT_TRUE(gordo->animator->GetCurrentStateInfo(1).IsName("Gordo_Lanzar"));
        }
        if (auto* soldador = dynamic_cast<DefaultNamespace::BossLevel4*>(boss)) {
            EXPECT_TRUE(soldador->flameColliderDetector);
            EXPECT_EQ(soldador->fireParticleSystem.size(), 2u);
            EXPECT_FLOAT_EQ(soldador->hitRate, 0.4f);
        }
        if (auto* coronel = dynamic_cast<DefaultNamespace::BossFinalLevel*>(boss)) {
            EXPECT_TRUE(coronel->rocketWeapon);
            EXPECT_TRUE(coronel->bazookaWeapon);
            EXPECT_TRUE(coronel->bazookaPivot);
            EXPECT_FLOAT_EQ(coronel->radiusOfImpact, 3.5f);
        }
        // The next boss is placed at the same origin, so this one has to be gone at once and not a
        // frame later.
        world.DestroyImmediate(root);
    }
}

TEST_F(BossTemplatesTest, TheWarheadFliesWithoutGravityAndHitsThroughATrigger) {
    gamecontent::GameContent content;
    GameObject* root = Load("templates/props/Warhead.json");
    ASSERT_NE(root, nullptr);
    auto* warhead = root->GetComponent<DefaultNamespace::Warhead>();
    ASSERT_NE(warhead, nullptr);
    EXPECT_TRUE(warhead->explosionParticles);
    EXPECT_FALSE(root->GetComponent<Rigidbody>()->useGravity());
    EXPECT_TRUE(root->GetComponent<SphereCollider>()->isTrigger());
    // The effect is loaded from its own file, as the check on explosionParticles says that a
    // template is set but not what it holds.
    GameObject* blast = Load("templates/fx/Explosion_Big.json");
    ASSERT_NE(blast, nullptr);
    EXPECT_NE(blast->GetComponent<ParticleSystem>(), nullptr);
}

TEST_F(BossTemplatesTest, TheEnemyBarIsASixtyByEightSlider) {
    gamecontent::GameContent content;
    GameObject* root = Load("templates/ui/EnemyBar.json");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<HealthBarEnemyUI>(), nullptr);
    EXPECT_NE(root->GetComponent<Slider>(), nullptr);
    EXPECT_EQ(root->GetComponent<UiRect>()->size(), Vector2(60, 8));
}
