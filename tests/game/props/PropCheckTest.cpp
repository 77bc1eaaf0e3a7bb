/*
 * Loads a scene whose props lack references or have empty lists, looks for their messages in the
 * captured log, then plays the scene to see that nothing comes of them. PropCheck::RequireList is
 * also called directly, since it tells three states apart: a full list passes silently, a list
 * with an unset entry passes with a message, and an empty list fails.
 */
#include "game/props/PropCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "PropScene.h"

using props::PropScene;

namespace {

// Props authored without their references or with empty lists: each is reported when the scene
// loads, naming the component, the object and the field, and the scene then plays without harm.
const char* kBrokenProps = R"({"objects": [
  {"id": "a", "name": "Slide", "components": [{"type": "ActivarObjeto"}]},
  {"id": "b", "name": "Group", "components": [{"type": "GroupObjectsManager", "objectsToCheck": []}]},
  {"id": "c", "name": "Creature", "components": [{"type": "AparicionCipitio", "puntosAparicion": []}]},
  {"id": "d", "name": "Vendor", "components": [{"type": "ObjectMovement", "waypoints": []}]},
  {"id": "e", "name": "Cat", "components": [{"type": "MoveWithAnimation", "puntos": [{"ref": "a"}, null]}]},
  {"id": "f", "name": "Bird", "components": [{"type": "BirdController"}]},
  {"id": "g", "name": "Car", "components": [{"type": "CarController"}]},
  {"id": "h", "name": "Drone", "components": [{"type": "Mover", "puntos": []}]},
  {"id": "i", "name": "Escape", "components": [{"type": "ZombieManagerScene"}]},
  {"id": "j", "name": "Curve", "components": [{"type": "AirCurveObject"}]},
  {"id": "k", "name": "Outline", "components": [{"type": "OutlineScript"}]},
  {"id": "l", "name": "Zombie", "components": [{"type": "FreeZombie_EyesGlow", "eyesGlow": "Yes"}]},
  {"id": "m", "name": "Gun", "components": [{"type": "Disparar"}]},
  {"id": "n", "name": "CreditsCamera", "components": [{"type": "CameraLookAtTarget", "target": {"ref": "a"}}]}
]})";

TEST(PropCheck, MissingReferencesAndEmptyListsAreReportedAtLoadAndThenDoNothing) {
    PropScene s;
    // Has to exist before the load, because the messages are written while the scene is loading.
    engine::LogCapture log;
    engine::LoadResult r = engine::SceneLoader(s.world).LoadSceneText(kBrokenProps, "content/scenes/Broken.json");
    ASSERT_TRUE(r) << r.error;
    // There are thirteen messages for fourteen objects: CreditsCamera has its target set, to the
    // object with id a, so it has no line here. Cat lists one good entry and one null, which is
    // why its message speaks of entries and not of an empty list.
    const char* expected[] = {
        "ActivarObjeto on 'Slide': field 'puntoDestino' is not set",
        "GroupObjectsManager on 'Group': field 'objectToActivate' is not set",
        "AparicionCipitio on 'Creature': field 'puntosAparicion' is empty",
        "ObjectMovement on 'Vendor': field 'waypoints' is empty",
        "MoveWithAnimation on 'Cat': field 'puntos' has entries that are not set",
        "BirdController on 'Bird': field 'waypoints' is empty",
        "CarController on 'Car': field 'player' is not set",
        "Mover on 'Drone': field 'puntos' is empty",
        "ZombieManagerScene on 'Escape': field 'heliAnimator' is not set",
        "AirCurveObject on 'Curve': field 'targetToMove' is not set",
        "OutlineScript on 'Outline': field 'outlineMaterial' is not set",
        "FreeZombie_EyesGlow on 'Zombie': field 'BodyMaterials' has no first material",
        "Disparar on 'Gun': field 'BalaTemplate' is not set",
    };
    for (const char* line : expected) EXPECT_TRUE(log.Contains(line)) << line;
    // Held for the whole run, so that Gun has the fire button down while its BalaTemplate is
    // unset.
    s.world.input().SetButton("Fire1", true);
    s.Run(3.0);  // nothing to move, spawn or fire: no harm done
    EXPECT_EQ(s.world.Find("Outline")->transform().childCount(), 0);
    engine::GameObject* credits = s.world.Find("CreditsCamera");
    EXPECT_EQ(credits->transform().position(), (engine::Vector3{0, 0, 0})) << "the credits camera does not turn or move";
    EXPECT_EQ(credits->transform().rotation(), (engine::Quaternion{1, 0, 0, 0}));
}

TEST(PropCheck, ACompleteListIsNotReported) {
    PropScene s;
    engine::LogCapture log;
    // The collider only serves as the component to report on; RequireList takes that component,
    // the field's name and the list.
    auto* wake = s.world.CreateGameObject("Ambush")->AddComponent<engine::BoxCollider>();
    std::vector<engine::Ref<engine::GameObject>> list{&wake->gameObject()};
    EXPECT_TRUE(PropCheck::RequireList(*wake, "objectsToActivate", list));
    // This check has to come before the next call, which writes to the same log.
    EXPECT_TRUE(log.lines().empty());
    list.push_back(nullptr);
    // True means only that the list is not empty, so a caller can't take it as a promise that each
    // entry is set.
    EXPECT_TRUE(PropCheck::RequireList(*wake, "objectsToActivate", list)) << "entries there, one unset";
    EXPECT_TRUE(log.Contains("has entries that are not set"));
    list.clear();
    EXPECT_FALSE(PropCheck::RequireList(*wake, "objectsToActivate", list));
}

}  // namespace
