// The sandbox arena, played headless with a scripted input: the character walks through the
// pickups toward a target dummy, rolls, and stops. Prints health, ammunition and target changes.
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Format.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetSelection.h"

using namespace engine;

namespace {

void Say(const std::string& line) { std::printf("%6.2f s  %s\n", Time::time(), line.c_str()); }

std::string Status(Script::Player& player) {
    auto& data = *player.playerDataAsset;
    Vector3 p = player.transform().position();
    return "health " + Format::F0(data.currentHealth) + ", bullets " + std::to_string(data.currentBullets) +
           ", grenades " + std::to_string(data.currentGranades) + ", at (" + Format::Fixed(p.x, 1) + ", " +
           Format::Fixed(p.z, 1) + ")";
}

}  // namespace

int main() {
    Random::InitState(1);
    World world;
    world.GetSystem<SceneManager>();  // applies the build settings: layers, tags, collisions
    SceneLoader loader(world);
    LoadResult loaded = loader.LoadScene("scenes/Sandbox.json");
    if (!loaded) {
        std::fprintf(stderr, "%s\n", loaded.error.c_str());
        return 2;
    }
    auto* player = world.FindFirstObjectOfType<Script::Player>();
    auto* targeting = world.FindFirstObjectOfType<DefaultNamespace::TargetSelection>();
    if (!player || !targeting || !player->playerDataAsset) {
        std::fprintf(stderr, "Sandbox.json has no player with its data and target selection\n");
        return 2;
    }
    targeting->OnTargetChange.Add("demo", [](DefaultNamespace::TargetData, DefaultNamespace::TargetData now) {
        Say(now.IsLive() ? "target: " + now.transform->gameObject().name() : std::string("target lost"));
    });

    Say("sandbox loaded: " + Status(*player));
    Input& input = world.input();
    const float dt = 1.0f / 60;
    auto run = [&](double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) {
            world.Step(dt);
            if (world.time().frameCount % 30 == 0) Say(Status(*player));
        }
    };
    // The camera looks across the street: stick right runs along +z, over the pickups, toward
    // the dummy.
    input.SetAxis("Horizontal", 1);
    run(1.0);
    input.SetKey("space", true);  // roll
    run(0.1);
    input.SetKey("space", false);
    run(1.4);
    input.SetAxis("Horizontal", -1);  // turn back: the dummy leaves the sweep
    run(1.0);
    input.SetAxis("Horizontal", 0);
    run(0.5);
    Say("done: " + Status(*player));
    return 0;
}
