/*
 * Checks a gun that clones a bullet from an inactive template on every frame the fire button is
 * held, and removes each bullet after 0.3 s. GunScene builds the template, the gun and a muzzle as
 * its child, and runs one frame. The tests drive the virtual button and count the clones among the
 * world's roots.
 */
#include "game/props/Disparar.h"

#include <gtest/gtest.h>

#include "PropScene.h"

using props::PropScene;

namespace {

struct GunScene : PropScene {
    engine::GameObject* prototypes = world.CreateGameObject("Prototipos");
    engine::GameObject* bullet = world.CreateGameObject("Bala", prototypes);
    engine::GameObject* gun = world.CreateGameObject("Gun");
    engine::GameObject* muzzle = world.CreateGameObject("Muzzle", gun);
    Disparar* disparar = gun->AddComponent<Disparar>();
    GunScene() {
        prototypes->SetActive(false);
        bullet->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
        auto* body = bullet->AddComponent<engine::Rigidbody>();
        // Without gravity a shot keeps the height of the muzzle, so its y can be compared with 1.
        body->SetUseGravity(false);
        body->SetMass(0.1f);
        muzzle->transform().SetLocalPosition({0, 1, 0.5f});
        disparar->BalaInicio = muzzle;
        disparar->BalaTemplate = engine::TemplateRef(bullet);
        disparar->BalaVelocidad = 50;
        Frames(1);
    }
    int Bullets() const {
        int n = 0;
        for (engine::GameObject* r : world.roots())
            if (r->name() == "Bala(Clone)") ++n;
        return n;
    }
};

TEST(Disparar, AHeldButtonFiresABulletEveryFrameEachGoneAfterThreeTenths) {
    GunScene s;
    s.world.input().SetButton("Fire1", true);
    s.Frames(60);
    // 0.3 s at 60 frames a second is 18 live bullets, and one either way allows for the frame on
    // which a bullet appears or goes.
    EXPECT_GE(s.Bullets(), 17);
    EXPECT_LE(s.Bullets(), 19) << "0.3 s of bullets alive at 60 a second";
    s.world.input().SetButton("Fire1", false);
    s.Run(0.4);
    EXPECT_EQ(s.Bullets(), 0);
}

TEST(Disparar, BulletsLeaveTheMuzzlePushedAlongTheGunsFacing) {
    GunScene s;
    s.world.input().SetButton("Fire1", true);
    s.Frames(1);
    // Held for a single frame, the button yields a single bullet, so the search below has just one
    // clone to find.
    s.world.input().SetButton("Fire1", false);
    engine::GameObject* shot = nullptr;
    for (engine::GameObject* r : s.world.roots())
        if (r->name() == "Bala(Clone)") shot = r;
    ASSERT_NE(shot, nullptr);
    // Three frames are 0.05 s, well inside the bullet's 0.3 s life, so the pointer to it is still
    // valid.
    s.Frames(3);
    EXPECT_GT(shot->GetComponent<engine::Rigidbody>()->velocity().z, 1);
    EXPECT_NEAR(shot->transform().position().y, 1, 1e-3);
}

TEST(Disparar, NothingFiresWithoutTheButtonOrATemplate) {
    GunScene s;
    s.Run(0.5);
    EXPECT_EQ(s.Bullets(), 0);
    // The button is down in this half, so only the missing template can be what stops the shots.
    s.disparar->BalaTemplate = nullptr;
    s.world.input().SetButton("Fire1", true);
    s.Run(0.5);
    EXPECT_EQ(s.Bullets(), 0);
}

}  // namespace
