// Arbitrary bytes as a scene file and as an input recording. The loader must refuse them with an
// error and leave the world empty, or load them; a loaded scene must then run, copy, dump and load
// again. A recording must be refused with an error, or load, save and load again to the same frames
// and hashes. Anything else (a crash, a sanitizer report, a trap below) is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/InputRecording.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/data/MethodCall.h"
#include "engine/data/MethodTable.h"
#include "engine/data/SceneDump.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Rotation.h"

namespace fuzz {

using namespace engine;

// An asset that can refer to another of its own kind, so a file can ask for chains of assets and
// not just single ones.
class FuzzData : public Asset {
    PB_ASSET(FuzzData)
public:
    float value = 0;
    std::shared_ptr<FuzzData> next;
    void Describe(Fields& f) override {
        f.Field("value", value);
        f.Field("next", next);
    }
};
PB_REGISTER_ASSET(FuzzData)

enum class FuzzMode { Calm, Angry, Gone };
PB_ENUM_NAMES(FuzzMode, "Calm", "Angry", "Gone")

struct FuzzRecord {
    // Narrow types, so numbers in a file can fall outside them: 200 does not fit small, and -1
    // does not fit wide.
    int8_t small = 0;
    uint16_t wide = 0;
    // Fixed at two elements, so a file can offer a list that is too short or too long.
    std::array<float, 2> pair{};
    std::vector<std::string> words;
    void Describe(Fields& f) {
        f.Field("small", small);
        f.Field("wide", wide);
        f.Field("pair", pair);
        f.Field("words", words);
    }
};

// Gathers many kinds of field in one component: numbers, math types, an enum, object references,
// lists, an asset, a template, method calls and a nested record. The calls a file puts in onHit
// and onDeath run from Update and OnDestroy, so loaded data also drives behaviour.
class FuzzBox : public Behaviour {
    PB_COMPONENT(FuzzBox)
public:
    int count = 0;
    float speed = 0;
    double weight = 0;
    std::string label;
    bool flag = false;
    Vector2 size{0, 0};
    Vector3 offset{0, 0, 0};
    Quaternion turn{1, 0, 0, 0};
    Color tint;
    LayerMask mask;
    FuzzMode mode = FuzzMode::Calm;
    Ref<Transform> target;
    Ref<FuzzBox> peer;
    Ref<Object> anything;
    std::vector<int> list;
    std::vector<Ref<GameObject>> group;
    std::shared_ptr<FuzzData> data;
    TemplateRef spawn;
    MethodCall onHit;
    std::vector<MethodCall> onDeath;
    FuzzRecord record;

    void Describe(Fields& f) override {
        f.Field("count", count);
        f.Field("speed", speed);
        f.Field("weight", weight);
        f.Field("label", label);
        f.Field("flag", flag);
        f.Field("size", size);
        f.Field("offset", offset);
        f.Field("turn", turn);
        f.Field("tint", tint);
        f.Field("mask", mask);
        f.Field("mode", mode);
        f.Field("target", target);
        f.Field("peer", peer);
        f.Field("anything", anything);
        f.Field("list", list);
        f.Field("group", group);
        f.Field("data", data);
        f.Field("spawn", spawn);
        f.Field("onHit", onHit);
        f.Field("onDeath", onDeath);
        f.Field("record", record);
        // The methods differ in their parameter: none, int, float, string, bool and object. That
        // gives a call in the file each of these argument kinds to match or mismatch.
        f.Method("Ping", &FuzzBox::Ping);
        f.Method("SetCount", &FuzzBox::SetCount);
        f.Method("SetSpeed", &FuzzBox::SetSpeed);
        f.Method("SetLabel", &FuzzBox::SetLabel);
        f.Method("Toggle", &FuzzBox::Toggle);
        f.Method("Take", &FuzzBox::Take);
    }
    void Ping() { ++count; }
    void SetCount(int n) { count = n; }
    void SetSpeed(float s) { speed = s; }
    void SetLabel(const std::string& s) { label = s; }
    void Toggle(bool b) { flag = b; }
    // Stores into a described field, so a call can change which object this box refers to.
    void Take(GameObject* o) { anything = o; }
    // The counter rises before the test, so a set onHit runs in the first two updates (1, 2) and
    // is held back from the third on. A call may change objects, this box included, and the limit
    // keeps that short.
    void Update() override {
        // Bindings authored in the file run during play, as a button press would.
        if (onHit.IsSet() && ++calls < 3) onHit.Invoke();
    }
    // The onDeath calls run when the object is destroyed in a running world. While the world
    // unloads they are skipped, as their targets may be going away too.
    void OnDestroy() override {
        if (world().isUnloading()) return;
        for (auto& call : onDeath) call.Invoke();
    }

private:
    int calls = 0;
};
PB_REGISTER_COMPONENT(FuzzBox)

// Refuses negative values at load, as a component's own checks do.
class FuzzChecked : public Behaviour {
    PB_COMPONENT(FuzzChecked)
public:
    float radius = 1;
    void Describe(Fields& f) override { f.Field("radius", radius); }
    // A radius of -0.5 throws and 0 passes. The loader has to turn the throw into a refused result
    // with an error text; an exception that got out of it would end the run.
    void OnValidate() override {
        if (radius < 0) throw FieldError("field \"radius\": must not be negative");
    }
};
PB_REGISTER_COMPONENT(FuzzChecked)

[[noreturn]] void Finding(const char* what, const std::string& detail) {
    // Written straight to stderr, because the engine's log is switched off there at start-up.
    fprintf(stderr, "finding: %s\n%s\n", what, detail.c_str());
    __builtin_trap();
}

// Loads the text, saves it, loads the saved form and compares the two recordings. A refused text
// ends the check early, provided that it came with an error.
void Recording(const std::string& text) {
    app::InputRecording r;
    std::string error;
    if (!app::InputRecording::LoadText(text, "fuzz/recording.json", r, &error)) {
        if (error.empty()) Finding("a refused recording without an error", text);
        return;
    }
    const std::string saved = r.ToText();
    app::InputRecording back;
    if (!app::InputRecording::LoadText(saved, "fuzz/saved.json", back, &error))
        Finding("a saved recording that does not load again", error + "\n" + saved);
    // The header fields and hashes come first, so the frame loop below can rely on equal frame
    // counts.
    if (back.frameCount() != r.frameCount() || back.secondHashes != r.secondHashes || back.finalHash != r.finalHash ||
        back.scene != r.scene || back.seed != r.seed || back.fps != r.fps)
        Finding("a saved recording that loads with other fields", saved);
    // The frames round each change, and the first few, must be the same.
    engine::Input input;
    // Caps the work for a long recording at frames 0 to 64. The loop includes its upper bound, so
    // a recording of 10 frames is also asked for frame 10, one past its last, and both sides must
    // agree there too.
    const uint64_t first = std::min<uint64_t>(r.frameCount(), 64);
    for (uint64_t i = 0; i <= first; ++i) {
        if (!(back.Frame(i) == r.Frame(i))) Finding("a saved recording with another frame", saved);
        // Plays the frames into one Input in order; nothing is compared here, it only has to run
        // through.
        r.Apply(i, input);
        input.BeginFrame();
    }
    // Covers the end of a recording longer than the loop reaches. The count is tested first
    // because 0 - 1 would wrap round in an unsigned type.
    if (r.frameCount() > 0 && !(back.Frame(r.frameCount() - 1) == r.Frame(r.frameCount() - 1)))
        Finding("a saved recording with another last frame", saved);
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Runs once before the first input, so content is looked up under this root from the start.
    engine::ContentPath::SetRoot(PB_FUZZ_CONTENT);
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace engine;
    // The bytes carry no terminating zero, so the size has to travel with them.
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    fuzz::Recording(std::string(text));
    World world;
    LoadResult r = SceneLoader(world).LoadSceneText(text, "fuzz/scenes/Input.json");
    if (!r) {
        if (r.error.empty()) fuzz::Finding("a refused file without an error", std::string(text));
        if (world.objectCount() != 0) fuzz::Finding("a refused file left objects behind", r.error);
        return 0;
    }
    // Count and dump are taken before any frame runs, since updates and authored calls could
    // change the objects and the comparison would then mean nothing.
    const size_t objects = world.objectCount();
    Json dump = SceneDump::DumpScene(world, world.activeScene());
    {
        // The second world lives only in this block and is gone before the first one starts to
        // step.
        World again;
        LoadResult back = SceneLoader(again).LoadSceneJson(dump, "fuzz/scenes/Dump.json");
        if (!back) fuzz::Finding("a dump that does not load again", back.error + "\n" + dump.dump(2));
        if (again.objectCount() != objects) fuzz::Finding("a dump that loads into another count of objects", dump.dump(2));
    }
    // Held as references from the start: a root may be destroyed in its first frames.
    std::vector<Ref<GameObject>> roots(r.roots.begin(), r.roots.end());
    world.StepFrames(2);
    for (auto& root : roots)
        if (GameObject* o = root.Get()) {
            // Reaches the method through its described name. A box's Ping only counts up, so the
            // object is still there to be copied below.
            InvokeByName(*o, "Ping");
            if (Instantiate(*o, Vector3(1, 0, 0), Rotation::Identity()) == nullptr) fuzz::Finding("a copy failed", o->name());
            // An unset template is skipped; a set one is spawned in addition to the copy.
            if (auto* box = o->GetComponent<fuzz::FuzzBox>(); box && box->spawn)
                Instantiate(world, box->spawn, Vector3(0, 0, 0), Rotation::Identity());
        }
    // Each reference is asked again, as an object may have gone in the meantime. Destroying the
    // roots in a running world is also what lets the onDeath calls run; the copies are not in this
    // list and stay until the world ends.
    for (auto& root : roots)
        if (GameObject* o = root.Get()) world.Destroy(o);
    world.StepFrames(2);
    return 0;
}
