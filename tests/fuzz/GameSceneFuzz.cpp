// Arbitrary bytes as a scene file, with every gameplay component linked in and the game's own
// content (templates, assets) beside it. A scene is refused with an error and leaves the world empty,
// or loads and then plays a few frames, is copied and torn down. Anything else (a crash, a sanitizer
// report, a trap below) is a finding.
//
// At start-up the target writes a seed holding one object of every registered component with all
// its fields, and a dictionary of every field name, so each component's field description is
// fuzzed; unless the command line names a dictionary itself, that one is used.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneDump.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;

[[noreturn]] void Finding(const char* what, const std::string& detail) {
    fprintf(stderr, "finding: %s\n%s\n", what, detail.c_str());
    __builtin_trap();
}

void CollectWords(const Json& j, std::set<std::string>& words) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            words.insert(it.key());
            CollectWords(*it, words);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) CollectWords(v, words);
    } else if (j.is_string() && j.get_ref<const std::string&>().size() < 40) {
        words.insert(j.get<std::string>());
    }
}

// A dictionary line: the word quoted as JSON, the whole quoted again for libFuzzer.
std::string DictLine(const std::string& word) {
    std::string json = Json(word).dump();
    std::string out = "\"";
    for (unsigned char c : json) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// One inactive object per registered component (inactive so nothing runs while it is described),
// dumped as a scene whose objects are then switched on.
Json EveryComponent(std::vector<std::string>& types) {
    World world;
    world.GetSystem<SceneManager>();
    for (const ComponentType* type : ComponentRegistry::All()) {
        if (!type->create || type->name == "Transform") continue;
        GameObject* o = world.CreateGameObject(type->name);
        o->SetActive(false);
        if (o->AddComponent(*type)) types.push_back(type->name);
    }
    Json scene = SceneDump::DumpScene(world, world.activeScene());
    std::function<void(Json&)> activate = [&](Json& j) {
        if (j.is_object()) {
            if (j.contains("active") && j["active"].is_boolean()) j["active"] = true;
            for (auto& [k, v] : j.items()) activate(v);
        } else if (j.is_array()) {
            for (auto& v : j) activate(v);
        }
    };
    activate(scene);
    return scene;
}

std::vector<std::string> gArgs;
std::vector<char*> gArgv;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Log::SetStderrEnabled(false);
    PlayerPrefs::SetCurrent(std::make_unique<PlayerPrefs>());  // in memory: the disk is left alone

    std::vector<std::string> types;
    const Json scene = EveryComponent(types);
    const std::filesystem::path work = PB_FUZZ_GAME_WORK;
    std::error_code ec;
    std::filesystem::create_directories(work / "corpus", ec);
    std::ofstream(work / "corpus" / "every-component.json") << scene.dump(1) << '\n';
    std::set<std::string> words(types.begin(), types.end());
    CollectWords(scene, words);
    const std::filesystem::path dict = work / "components.dict";
    {
        std::ofstream out(dict);
        for (const auto& w : words) out << DictLine(w) << '\n';
    }
    fprintf(stderr, "game_scene_fuzz: %zu components, %zu words in %s\n", types.size(), words.size(), dict.c_str());

    bool hasDict = false;
    for (int i = 1; i < *argc; ++i) hasDict = hasDict || std::strncmp((*argv)[i], "-dict=", 6) == 0;
    if (!hasDict) {
        gArgs.assign(*argv, *argv + *argc);
        gArgs.insert(gArgs.begin() + 1, "-dict=" + dict.string());
        for (auto& a : gArgs) gArgv.push_back(a.data());
        gArgv.push_back(nullptr);
        *argc = static_cast<int>(gArgs.size());
        *argv = gArgv.data();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    Random::InitState(1);
    World world;
    world.GetSystem<SceneManager>();  // the layers and tags of the build settings
    LoadResult r = SceneLoader(world).LoadSceneText(text, "fuzz/scenes/Input.json");
    if (!r) {
        if (r.error.empty()) Finding("a refused file without an error", std::string(text));
        return 0;
    }
    // Held as references from the start: a root may destroy itself in its first frames (a second
    // loading screen or save state gives way to the first).
    std::vector<Ref<GameObject>> roots(r.roots.begin(), r.roots.end());
    world.StepFrames(3);
    for (auto& root : roots)
        if (GameObject* o = root.Get()) Instantiate(*o, Vector3(1, 0, 0), Rotation::Identity());
    world.StepFrames(2);
    for (auto& root : roots)
        if (GameObject* o = root.Get()) world.Destroy(o);
    world.StepFrames(1);
    return 0;
}
