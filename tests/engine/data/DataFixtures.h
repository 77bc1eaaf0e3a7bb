#pragma once

// Component and asset types the data-layer tests load from tests/fixtures/data/content, and a test
// fixture that points the content root there and resets the process-wide tables afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Fields.h"
#include "engine/data/MethodCall.h"
#include "engine/data/Tags.h"
#include "engine/data/TemplateFile.h"
#include "engine/data/TemplateRef.h"

namespace fixtures {

// Every lifecycle callback of the fixture components, as "<object>.<callback>".
std::vector<std::string>& Calls();
std::vector<std::string> TakeCalls();

class Stats : public engine::Asset {
    PB_ASSET(Stats)
public:
    float speed = 1;
    int lives = 1;
    std::shared_ptr<Stats> next;
    int validated = 0;
    void Describe(engine::Fields& f) override {
        f.Field("speed", speed);
        f.Field("lives", lives);
        f.Field("next", next);
    }
    void OnValidate() override { ++validated; }
};

// Records its callbacks; the base of the fixture components.
class Recorded : public engine::Behaviour {
    PB_COMPONENT(Recorded)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnValidate() override { Note("OnValidate"); }

protected:
    void Note(const char* what) { Calls().push_back(gameObject().name() + "." + what); }
};

enum class Mode { Single, Burst, Auto };
PB_ENUM_NAMES(Mode, "Single", "Burst", "Auto")

struct Spread {
    float angle = 0;
    int pellets = 1;
    void Describe(engine::Fields& f) {
        f.Field("angle", angle);
        f.Field("pellets", pellets);
    }
};

class Health : public Recorded {
    PB_COMPONENT(Health)
public:
    int maxHealth = 100;
    float regen = 0;
    std::string label;
    bool invulnerable = false;
    void Describe(engine::Fields& f) override {
        f.Field("maxHealth", maxHealth);
        f.Field("regen", regen);
        f.Field("label", label);
        f.Field("invulnerable", invulnerable);
    }
};

class Weapon : public Recorded {
    PB_COMPONENT(Weapon)
public:
    engine::Ref<engine::Transform> muzzle;
    engine::Ref<engine::GameObject> camera;
    engine::Ref<Health> owner;
    std::shared_ptr<Stats> stats;
    engine::TemplateRef bullet;
    std::vector<engine::Ref<engine::Transform>> points;
    Mode mode = Mode::Single;
    engine::Color tint;
    engine::LayerMask hits;
    engine::Vector3 kick{0, 0, 0};
    Spread spread;
    // What Awake saw: the references are set before anything wakes.
    bool muzzleSetAtAwake = false;
    void Describe(engine::Fields& f) override {
        f.Field("muzzle", muzzle);
        f.Field("camera", camera);
        f.Field("owner", owner);
        f.Field("stats", stats);
        f.Field("bullet", bullet);
        f.Field("points", points);
        f.Field("mode", mode);
        f.Field("tint", tint);
        f.Field("hits", hits);
        f.Field("kick", kick);
        f.Field("spread", spread);
    }
    void Awake() override {
        muzzleSetAtAwake = static_cast<bool>(muzzle);
        Recorded::Awake();
    }
};

// Methods callable by name, each recording what it got.
class MenuPanel : public Recorded {
    PB_COMPONENT(MenuPanel)
public:
    std::string title;
    int score = 0;
    float volume = 0;
    bool toggled = false;
    int shown = 0;
    engine::Ref<engine::GameObject> reported;
    std::string reportedName;  // read at the call: a reported object may be gone afterwards
    void Describe(engine::Fields& f) override {
        f.Field("title", title);
        f.Method("Show", &MenuPanel::Show);
        f.Method("SetTitle", &MenuPanel::SetTitle);
        f.Method("AddScore", &MenuPanel::AddScore);
        f.Method("SetVolume", &MenuPanel::SetVolume);
        f.Method("Toggle", &MenuPanel::Toggle);
        f.Method("Report", &MenuPanel::Report);
    }
    void Show() { ++shown; }
    void SetTitle(const std::string& t) { title = t; }
    void AddScore(int n) { score += n; }
    void SetVolume(float v) { volume = v; }
    void Toggle(bool on) { toggled = on; }
    void Report(engine::GameObject* o) {
        reported = o;
        reportedName = o ? o->name() : "";
    }
};

class MenuButton : public Recorded {
    PB_COMPONENT(MenuButton)
public:
    engine::MethodCall onClick;
    std::vector<engine::MethodCall> onHold;
    void Describe(engine::Fields& f) override {
        f.Field("onClick", onClick);
        f.Field("onHold", onHold);
    }
};

// Keeps the first instance across scene loads and destroys later ones, as the game's singletons do.
class Keeper : public Recorded {
    PB_COMPONENT(Keeper)
public:
    static engine::Ref<Keeper> instance;
    void Awake() override;
};

// Turns a negative value away in OnValidate and derives a field from another.
class Checked : public Recorded {
    PB_COMPONENT(Checked)
public:
    float radius = 1;
    float diameter = 0;
    void Describe(engine::Fields& f) override { f.Field("radius", radius); }
    void OnValidate() override;
};

// Points the content root at tests/fixtures/data/content and puts every process-wide table back.
struct DataTest : ::testing::Test {
    void SetUp() override;
    void TearDown() override;
    static std::string ContentRoot();
};

// The first root object of that name, and an object below another by a path of names.
engine::GameObject* RootNamed(engine::World& world, const std::string& name);
engine::GameObject* ChildAt(engine::GameObject* object, const char* path);

}  // namespace fixtures
