/*
 * Exercises a trigger that clones a creature from an inactive prototype at one of two points
 * whenever the player enters it. CipitioScene builds the prototype, the points, the trigger and
 * the player, then runs one frame before a test begins. Enter hands the player's collider straight
 * to OnTriggerEnter, so no physics contact is needed, and Creatures finds the results among the
 * world's roots by their clone name. The tests then read the clone's body, animator and facing,
 * and let time run to see it expire.
 */
#include "game/props/AparicionCipitio.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "PropScene.h"

using props::PropScene;

namespace {

// The creature's prototype under an inactive root, two spawn points and the trigger.
struct CipitioScene : PropScene {
    engine::GameObject* prototypes = world.CreateGameObject("Prototipos");
    engine::GameObject* creature = world.CreateGameObject("Cipitio", prototypes);
    AparicionCipitio* spring = nullptr;
    engine::GameObject* player = nullptr;
    CipitioScene() {
        prototypes->SetActive(false);
        creature->AddComponent<engine::CapsuleCollider>();
        auto* body = creature->AddComponent<engine::Rigidbody>();
        // With mass 2 an upward impulse of 10 gives 5 m/s, and with gravity off that speed is
        // still there when the test reads it.
        body->SetMass(2);
        body->SetUseGravity(false);
        AnimatorOn(creature);
        spring = Volume("Trigger", {0, 0, 0})->AddComponent<AparicionCipitio>();
        spring->cipitioTemplate = engine::TemplateRef(creature);
        spring->puntosAparicion = {Point("P0", {5, 0, 5}), Point("P1", {-5, 0, 5})};
        spring->sonidoSalto = engine::AudioClip::Make("salto", 0.5f);
        spring->sonidoCorrer = engine::AudioClip::Make("correr", 0.5f);
        player = Walker("Player", "Player", {0, 0, -10});
        Frames(1);
    }
    void Enter() { spring->OnTriggerEnter(*player->GetComponent<engine::CapsuleCollider>()); }
    // Clones count only as roots. The prototype is a child of the inactive root and lacks the
    // suffix, so it can't be mistaken for one.
    std::vector<engine::GameObject*> Creatures() const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* r : world.roots())
            if (r->name() == "Cipitio(Clone)") out.push_back(r);
        return out;
    }
};

TEST(AparicionCipitio, EveryEntrySpringsACreatureThatJumpsRunsAlongZAndLivesEightSeconds) {
    CipitioScene s;
    s.Enter();
    auto first = s.Creatures();
    ASSERT_EQ(first.size(), 1u);
    engine::GameObject* c = first[0];
    auto* body = c->GetComponent<engine::Rigidbody>();
    EXPECT_NEAR(body->velocity().z, 5, 1e-4) << "the run is along world +z whatever it faces";
    EXPECT_NEAR(body->velocity().y, 10.0f / 2, 1e-4) << "the jump adds to the run";
    EXPECT_TRUE(c->GetComponent<engine::Animator>()->GetBool("Jump"));
    // It faces the first point whichever point it sprang from.
    engine::Vector3 toFirst = engine::Vec3::Normalized(engine::Vector3(5, 0, 5) - c->transform().position());
    // A creature that sprang from the first point has no direction toward it, so the facing is
    // checked only for one from the other point.
    if (glm::length(toFirst) > 0) {
        EXPECT_GT(glm::dot(c->transform().forward(), toFirst), 0.999f);
    }
    engine::Vector3 p = c->transform().position();
    EXPECT_TRUE(engine::Vec3::Equal(p, {5, 0, 5}) || engine::Vec3::Equal(p, {-5, 0, 5}));

    s.Run(1.0);
    s.Enter();
    EXPECT_EQ(s.Creatures().size(), 2u) << "a new creature at every entry";
    // The first creature is now 8.1 s old and the second 7.1 s, so just one remains. One more
    // second takes the second to 8.1 s as well.
    s.Run(7.1);
    EXPECT_EQ(s.Creatures().size(), 1u) << "the first is gone 8 s after it sprang";
    s.Run(1.0);
    EXPECT_TRUE(s.Creatures().empty());
}

TEST(AparicionCipitio, OnlyThePlayerSpringsItAndNoPointsMeansNoCreature) {
    CipitioScene s;
    // The same collider enters both times, so in the first half the tag alone makes the
    // difference.
    s.player->SetTag("Enemy");
    s.Enter();
    EXPECT_TRUE(s.Creatures().empty());
    s.player->SetTag("Player");
    s.spring->puntosAparicion.clear();
    s.Enter();
    EXPECT_TRUE(s.Creatures().empty());
}

}  // namespace
