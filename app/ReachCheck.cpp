/*
 * Tests a level's places against the navigation mesh, starting from the character's position. Each
 * place is first moved to the nearest mesh point and then a path from the start is sought, so a
 * place can fail in two ways, each with its own text. It needs a loaded world whose mesh is ready;
 * Play prepares the navigation system just before calling it.
 */
#include "app/ReachCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/math/Vec3.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/bosses/BossArea.h"
#include "game/bosses/BossBattle.h"
#include "game/combat/Pickable.h"
#include "game/enemies/EnemySpawner.h"
#include "game/player/IPlayerCharacter.h"
#include "game/player/TargetFleeSelection.h"

namespace app {

namespace {

// Gives x and z only, the place as seen from above.
std::string At(const engine::Vector3& p) {
    return "(" + engine::Format::Fixed(p.x, 1) + ", " + engine::Format::Fixed(p.z, 1) + ")";
}

}  // namespace

std::vector<std::string> ReachCheck::Unreachable(engine::World& world) {
    std::vector<std::string> found;
    auto* character = DefaultNamespace::IPlayerCharacter::In(world);
    engine::NavMesh* mesh = world.GetSystem<engine::NavigationSystem>().mesh();
    if (!character || !mesh) return found;
    const engine::Vector3 start = character->CharacterObject().transform().position();
    // The search is narrow sideways but reaches 50 up and down, so a marker floating above the
    // floor still finds the mesh under it.
    const engine::Vector3 extents{kOnMesh, 50.0f, kOnMesh};
    // With the start off the mesh no path could be judged, so this one finding stands for the
    // rest.
    if (!mesh->FindNearestPoint(start, extents)) {
        found.push_back("the character's start " + At(start) + " is not on the navigation mesh");
        return found;
    }

    auto place = [&](const std::string& what, const engine::Vector3& at) {
        const std::optional<engine::Vector3> onMesh = mesh->FindNearestPoint(at, extents);
        if (!onMesh) {
            found.push_back(what + " at " + At(at) + " is not on the navigation mesh");
            return;
        }
        const engine::NavPath path = mesh->FindPath(start, *onMesh);
        // A partial path passes if it ends near enough to the mesh point: stopping 0.8 short is
        // accepted, 1.2 is reported.
        if (path.corners.empty() ||
            (path.partial && engine::Vec3::HorizontalDistance(path.corners.back(), *onMesh) > kArrival))
            found.push_back(what + " at " + At(at) + " cannot be reached from the character's start");
    };
    auto named = [](const char* kind, const engine::GameObject& o) { return std::string(kind) + " \"" + o.name() + "\""; };

    for (auto* spawner : world.FindObjectsOfType<DefaultNamespace::EnemySpawner>())
        place(named("enemy spawner", spawner->gameObject()), spawner->transform().position());
    for (auto* battle : world.FindObjectsOfType<DefaultNamespace::BossBattle>()) {
        for (const auto& p : battle->spawnPoints)
            if (p) place(named("arena spawn point", p->gameObject()), p->position());
        for (const auto& p : battle->pointsToGo)
            if (p) place(named("closing-route point", p->gameObject()), p->position());
    }
    for (auto* flight : world.FindObjectsOfType<DefaultNamespace::TargetFleeSelection>())
        for (const auto& p : flight->targetsToFlee)
            if (p) place(named("flight point", p->gameObject()), p->position());
    for (auto* pickup : world.FindObjectsOfType<Pickable>())
        place(named("pickup", pickup->gameObject()), pickup->transform().position());
    // The line names the area but tests the place of its trigger; an area without a trigger is
    // passed over.
    for (auto* area : world.FindObjectsOfType<DefaultNamespace::BossArea>())
        if (auto* entrance = area->siteTrigger.Get())
            place(named("arena entrance", area->gameObject()), entrance->transform().position());
    return found;
}

}  // namespace app
