/*
 * Loads a small scene from text and checks the squad that OleadasEnemigas spawns. On the first
 * frame it makes one copy per respawn point. Each copy carries an OnDestroyCall that reports its
 * removal to ObjetoDestruido, which takes it off the list; when the list is empty, one object is
 * switched off and the prize is shown for five seconds. The squad is the last root in the scene,
 * which is why the tests reach it through roots.back().
 */
#include "game/enemies/OleadasEnemigas.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"

using engine::GameObject;
using engine::World;

namespace {
constexpr float kDt = 1.0f / 60;

// Only objects tagged "Enemy" with exactly this name count, so the template "Knife" is not mixed
// up with its "Knife(Clone)" copies.
int CountNamed(const World& world, const std::string& name) {
    int n = 0;
    for (GameObject* o : world.FindGameObjectsWithTag("Enemy"))
        if (o->name() == name) ++n;
    return n;
}

// The squad of the fish market: members report their removal through a destroy relay.
const char* kScene = R"({"objects": [
    {"id": "protos", "name": "Prototipos", "active": false, "children": [
        {"id": "knife", "name": "Knife", "tag": "Enemy",
         "components": [{"type": "OnDestroyCall", "target": {"ref": "squad"}, "method": "ObjetoDestruido",
                         "passOwnObject": true}]}]},
    {"id": "p1", "name": "P1", "position": [-5, 0, -4], "rotation": [0, 180, 0]},
    {"id": "p2", "name": "P2", "position": [5, 0, 0]},
    {"id": "p3", "name": "P3", "position": [-3, 0, 12]},
    {"id": "prize", "name": "Premio_Mercado", "active": false},
    {"id": "spawner", "name": "Spawner_Mercado"},
    {"id": "squad", "name": "Emboscada_Mercado", "components": [{"type": "OleadasEnemigas",
        "objetos": [{"ref": "knife"}, {"ref": "knife"}, {"ref": "knife"}, {"ref": "knife"}],
        "puntosRespawn": [{"ref": "p1"}, {"ref": "p2"}, {"ref": "p3"}],
        "objetoActivar": {"ref": "prize"}, "objetoDesactivar": {"ref": "spawner"}}]}]})";

}  // namespace

TEST(OleadasEnemigas, SpawnsOneCopyPerPointAndSkipsTemplatesWithoutOne) {
    World world;
    engine::LoadResult r = engine::SceneLoader(world).LoadSceneText(kScene, "content/scenes/T.json");
    ASSERT_TRUE(r) << r.error;
    world.StepFrames(1, kDt);
    auto* squad = r.roots.back()->GetComponent<OleadasEnemigas>();
    // Four templates but three points: the fourth has nowhere to go and is skipped.
    ASSERT_EQ(squad->objetosActuales().size(), 3u);
    EXPECT_EQ(CountNamed(world, "Knife(Clone)"), 3);
    GameObject* first = squad->objetosActuales()[0].Get();
    EXPECT_FLOAT_EQ(first->transform().position().x, -5);
    EXPECT_FLOAT_EQ(first->transform().position().z, -4);
    // P1 is turned 180 degrees about y, so forward flips from +z to -z, which shows that a copy
    // takes its point's rotation as well as its position.
    EXPECT_NEAR(first->transform().forward().z, -1, 1e-4);
}

TEST(OleadasEnemigas, TheLastReportedMemberSwitchesTheSpawnerOffAndShowsThePrizeForFiveSeconds) {
    World world;
    engine::LoadResult r = engine::SceneLoader(world).LoadSceneText(kScene, "content/scenes/T.json");
    ASSERT_TRUE(r) << r.error;
    world.StepFrames(1, kDt);
    auto* squad = r.roots.back()->GetComponent<OleadasEnemigas>();
    GameObject* prize = world.FindObjectsOfType<OleadasEnemigas>().front()->objetoActivar.Get();
    GameObject* spawner = squad->objetoDesactivar.Get();
    // Copied first, because the squad's own list shrinks with every report and its indexes would
    // shift.
    std::vector<GameObject*> members;
    for (auto& m : squad->objetosActuales()) members.push_back(m.Get());

    world.Destroy(members[0]);
    world.Destroy(members[1]);
    // The step carries out the removals and their reports. One member is left, so nothing may
    // switch yet.
    world.StepFrames(1, kDt);
    EXPECT_EQ(squad->objetosActuales().size(), 1u);
    EXPECT_TRUE(spawner->activeSelf());
    EXPECT_FALSE(prize->activeSelf());

    world.Destroy(members[2]);
    world.StepFrames(1, kDt);
    EXPECT_TRUE(squad->objetosActuales().empty());
    EXPECT_FALSE(spawner->activeSelf());
    EXPECT_TRUE(prize->activeSelf());
    // 4.9 s and then 5.1 s fall on either side of the five second limit.
    world.RunFor(4.9, kDt);
    EXPECT_TRUE(prize->activeSelf());
    world.RunFor(0.2, kDt);
    EXPECT_FALSE(prize->activeSelf());
}

TEST(OleadasEnemigas, AReportOfAnObjectNotInTheSquadLeavesItAlone) {
    World world;
    engine::LoadResult r = engine::SceneLoader(world).LoadSceneText(kScene, "content/scenes/T.json");
    ASSERT_TRUE(r) << r.error;
    world.StepFrames(1, kDt);
    auto* squad = r.roots.back()->GetComponent<OleadasEnemigas>();
    GameObject* stranger = world.CreateGameObject("Stranger");
    // Neither an unknown object nor null may shorten the list or set off the ending, so the
    // spawner has to stay on.
    squad->ObjetoDestruido(stranger);
    squad->ObjetoDestruido(nullptr);
    EXPECT_EQ(squad->objetosActuales().size(), 3u);
    EXPECT_TRUE(squad->objetoDesactivar->activeSelf());
}

