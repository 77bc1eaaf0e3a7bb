/*
 * Checks a trigger that, when the player enters, shows a hidden object, slides it to a destination
 * and removes it there. Two component types are put through the same one-shot test, while exact
 * speed and missing references are checked for ActivarObjeto alone. The trigger keeps a fired
 * flag, and once that is set neither a new entry nor a new object starts it again.
 */
#include "game/props/ActivarObjeto.h"

#include <gtest/gtest.h>

#include "engine/math/Vec3.h"
#include "game/props/ActiveObject.h"
#include "PropScene.h"

using props::PropScene;

namespace {

// A trigger at the origin that shows a hidden crate at (0, 0, 5) and slides it to (0, 0, 10).
template <class T>
struct SlideScene : PropScene {
    engine::GameObject* crate = world.CreateGameObject("Crate");
    engine::Transform* goal = Point("Goal", {0, 0, 10});
    T* prop = nullptr;
    SlideScene() {
        crate->transform().SetPosition({0, 0, 5});
        // Hidden before the run, so that seeing it active proves the trigger fired.
        crate->SetActive(false);
        prop = Volume("Trigger", {0, 0, 0})->template AddComponent<T>();
        prop->objetoAActivar = crate;
        prop->puntoDestino = goal;
    }
};

template <class T>
class SlideTest : public ::testing::Test {};
using SlideTypes = ::testing::Types<ActivarObjeto, ActiveObject>;
// The typed suite runs the test body once for each type in the list, so both must offer the same
// fields and activado().
TYPED_TEST_SUITE(SlideTest, SlideTypes);

TYPED_TEST(SlideTest, FiresOnceForThePlayerAndNeverForOthers) {
    SlideScene<TypeParam> s;
    engine::GameObject* enemy = s.Walker("Enemy", "Enemy", {10, 0, 0});
    engine::GameObject* player = s.Walker("Player", "Player", {-10, 0, 0});
    // Both walkers start outside the volume, so that moving them in counts as an entry.
    s.Frames(2);
    enemy->transform().SetPosition({0, 0, 0});
    s.Run(0.2);
    EXPECT_FALSE(s.crate->activeSelf()) << "an enemy does not fire it";
    EXPECT_FALSE(s.prop->activado());

    player->transform().SetPosition({0, 0, 0});
    s.Run(0.1);
    ASSERT_TRUE(s.prop->activado());
    EXPECT_TRUE(s.crate->activeSelf());
    s.Run(3.0);  // 5 m at 5 m/s: long gone
    EXPECT_EQ(s.world.Find("Crate"), nullptr) << "it vanished at the point";

    // Out and in again: nothing more happens.
    engine::GameObject* another = s.world.CreateGameObject("Crate2");
    // A fresh hidden object is put in place, since the first crate is gone and could no longer
    // show a second firing.
    s.prop->objetoAActivar = another;
    another->SetActive(false);
    player->transform().SetPosition({-10, 0, 0});
    s.Run(0.2);
    player->transform().SetPosition({0, 0, 0});
    s.Run(0.2);
    EXPECT_FALSE(another->activeSelf());
}

TEST(ActivarObjeto, SlidesAtItsSpeedAndVanishesTheFrameAfterArriving) {
    SlideScene<ActivarObjeto> s;
    engine::GameObject* player = s.Walker("Player", "Player", {0, 0, 0});
    // The entry is delivered by hand, so the slide starts at a known moment and the frames can be
    // counted exactly.
    s.prop->OnTriggerEnter(*player->GetComponent<engine::CapsuleCollider>());
    // Shown and moved in the same frame: one step of 5 × 1/60 on the first frame.
    s.Frames(1);
    ASSERT_NE(s.world.Find("Crate"), nullptr);
    EXPECT_NEAR(s.crate->transform().position().z, 5 + 5.0f / 60, 1e-4);
    // 60 frames of 5/60 m cover the 5 m from z = 5 to z = 10. The crate is still there on the
    // frame it arrives and goes on the next.
    s.Frames(59);  // one second after the start it has just reached the point
    ASSERT_NE(s.world.Find("Crate"), nullptr);
    EXPECT_TRUE(engine::Vec3::Equal(s.crate->transform().position(), s.goal->position()));
    s.Frames(1);
    EXPECT_EQ(s.world.Find("Crate"), nullptr);
}

TEST(ActivarObjeto, WithoutAnObjectItStillCountsAsFired) {
    PropScene s;
    // No object and no destination are set, yet the entry must still be recorded.
    auto* prop = s.Volume("Trigger", {0, 0, 0})->AddComponent<ActivarObjeto>();
    s.Walker("Player", "Player", {0, 0, 0});
    s.Run(0.1);
    EXPECT_TRUE(prop->activado());
}

TEST(ActivarObjeto, WithoutADestinationTheObjectIsShownWhereItIs) {
    SlideScene<ActivarObjeto> s;
    s.prop->puntoDestino = nullptr;
    s.Walker("Player", "Player", {0, 0, 0});
    s.Run(1.0);
    EXPECT_TRUE(s.crate->activeSelf());
    // The crate keeps its place at z = 5, and after a second it is still there, so without a
    // destination it is not removed either.
    EXPECT_EQ(s.crate->transform().position(), (engine::Vector3{0, 0, 5}));
}

}  // namespace
