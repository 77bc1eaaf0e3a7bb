/*
 * Fires copies of a hand-made projectile and watches what stops it, how fast it goes and when it
 * is removed. Fire clones the prototype into the world and launches it, and the returned Ref turns
 * null once the clone is destroyed. A null Ref alone does not prove a blast, so explosions are
 * told from a quiet removal by counting effect clones among the root objects.
 */
#include "game/bosses/Warhead.h"

#include <gtest/gtest.h>

#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/enemies/DetectionTrigger.h"
#include "game/player/Player.h"
#include "tests/game/bosses/BossTestRig.h"

using namespace engine;
using BossesTest::BossRig;
using DefaultNamespace::Warhead;

namespace {
class WarheadTest : public BossRig {
protected:
    GameObject* prototype = nullptr;
    GameObject* effect = nullptr;

    void SetUp() override {
        BossRig::SetUp();
        GameObject* prototypes = world.CreateGameObject("Prototipos");
        // With the parent inactive the prototypes stay out of play while their clones fly and
        // collide.
        prototypes->SetActive(false);
        effect = world.CreateGameObject("Explosion_Big", prototypes);
        prototype = world.CreateGameObject("Warhead", prototypes);
        prototype->AddComponent<Rigidbody>()->SetUseGravity(false);
        auto* sphere = prototype->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.25f);
        prototype->AddComponent<Warhead>()->explosionParticles = TemplateRef(effect);
    }
    Ref<Warhead> Fire(const Vector3& from, const Vector3& direction) {
        GameObject* copy = Instantiate(*prototype, from, Rotation::Identity());
        auto* w = copy->GetComponent<Warhead>();
        // The clone starts with no rotation; this call turns it and gives it its speed, along with
        // 16 damage and a blast reach of 3.5 m.
        w->ThrowGrenade(direction, 15, 16, "Player", 3.5f, nullptr);
        return Ref<Warhead>(w);
    }
    GameObject* Wall(const std::string& name, const Vector3& at) {
        GameObject* wall = world.CreateGameObject(name);
        wall->transform().SetPosition(at);
        // 0.5 m thick, so the near face lies 0.25 m before the given position: 9.75 for a wall at
        // z = 10.
        wall->AddComponent<BoxCollider>()->SetSize(Vector3(4, 4, 0.5f));
        return wall;
    }
    // The story character (the blast hurts a Player, not any tagged object).
    Script::Player* MakeStoryPlayer(const Vector3& at) {
        GameObject* o = world.CreateGameObject("Player");
        o->SetTag("Player");
        o->transform().SetPosition(at);
        auto* body = o->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetCenter(Vector3(0, 0.9f, 0));
        return o->AddComponent<Script::Player>();
    }
    int Effects() const {
        int n = 0;
        // The original effect is a child of Prototipos and lacks the suffix, so it is not counted.
        for (GameObject* root : world.roots()) n += root->name() == "Explosion_Big(Clone)" ? 1 : 0;
        return n;
    }
};
}  // namespace

TEST_F(WarheadTest, ItFliesThroughDetectionSpheresAndTheLevelLimitsAndBlowsUpAtTheFirstRealContact) {
    Script::Player* player = MakeStoryPlayer(Vector3(0.5f, 0, 12));
    world.StepFrames(1);
    float life = player->health->life;
    GameObject* sensor = world.CreateGameObject("Deteccion");
    sensor->transform().SetPosition(Vector3(0, 1, 3));
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(1);
    sensor->AddComponent<Enemies::DetectionTrigger>()->SetTagToDetect("Player");
    // This wall has the same shape as Muro and also stands across the path, so its name is what
    // lets the warhead through.
    Wall("Lim_Fondo", Vector3(0, 1, 6));
    Wall("Muro", Vector3(0, 1, 10));
    Ref<Warhead> warhead = Fire(Vector3(0, 1, 0), Vector3(0, 0, 1));
    ASSERT_TRUE(RunUntil([&] { return warhead.IsNull(); }, 2));
    EXPECT_EQ(Effects(), 1);
    EXPECT_FLOAT_EQ(player->health->life, life - 16) << "the player 2 m past the wall is inside the blast";
    // The sphere's radius is 0.25 m, so it touches after 9.5 m or 0.95 s, and the frame stepped
    // earlier brings the clock to about 0.97.
    EXPECT_NEAR(world.time().time, 1.0, 0.1) << "10 m/s to the wall 9.75 m ahead";
}

TEST_F(WarheadTest, ItTurnsItsRightSideAlongTheShotAndFliesAtTenMetresASecond) {
    // The direction is about 8.06 long, so a speed of 10 shows that its length plays no part.
    Ref<Warhead> warhead = Fire(Vector3(0, 1, 0), Vector3(0, -1, 8));
    Vector3 along = Vec3::Normalized(Vector3(0, -1, 8));
    EXPECT_GT(glm::dot(warhead->transform().right(), along), 0.9999f);
    EXPECT_NEAR(glm::length(warhead->GetComponent<Rigidbody>()->velocity()), 10, 1e-3);
}

TEST_F(WarheadTest, OneThatHitsNothingIsRemovedAfterItsLifetime) {
    Ref<Warhead> warhead = Fire(Vector3(0, 1, 0), Vector3(0, 1, 0));
    // The two checks fall half a second before the lifetime ends and half a second after it, so
    // frame rounding can't change the result.
    world.RunFor(Warhead::kLifetime - 0.5, kFrame);
    EXPECT_FALSE(warhead.IsNull());
    world.RunFor(1, kFrame);
    EXPECT_TRUE(warhead.IsNull());
    EXPECT_EQ(Effects(), 0) << "it did not blow up, it was cleaned away";
}
