/*
 * Backs the data tests with a process-wide call log, the registered fixture types, lookup helpers
 * and the set-up and tear-down around each test. Components append to the log and TakeCalls
 * empties it, so a check sees what happened since the last take. SetUp moves the content root
 * before it loads build.json by its relative name.
 */
#include "engine/data/DataFixtures.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/scene/BuildSettings.h"

namespace fixtures {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::vector<std::string> TakeCalls() {
    auto out = Calls();
    Calls().clear();
    return out;
}

PB_REGISTER_ASSET(Stats)
PB_REGISTER_COMPONENT(Recorded)
PB_REGISTER_COMPONENT(Health)
PB_REGISTER_COMPONENT(Weapon)
PB_REGISTER_COMPONENT(MenuPanel)
PB_REGISTER_COMPONENT(MenuButton)
PB_REGISTER_COMPONENT(Keeper)
PB_REGISTER_COMPONENT(Checked)

engine::Ref<Keeper> Keeper::instance;

void Keeper::Awake() {
    Recorded::Awake();
    if (instance) {
        // The duplicate has already logged its Awake; returning here leaves instance on the first
        // Keeper.
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(&gameObject());
}

void Checked::OnValidate() {
    Recorded::OnValidate();
    // Throwing before the next line leaves diameter as it was. A radius of 0 passes, and 2 gives a
    // diameter of 4.
    if (radius < 0) throw engine::FieldError("field \"radius\": must not be negative, got " + std::to_string(radius));
    diameter = radius * 2;
}

std::string DataTest::ContentRoot() { return std::string(PB_TEST_FIXTURES) + "/data/content"; }

engine::GameObject* RootNamed(engine::World& world, const std::string& name) {
    for (engine::GameObject* r : world.roots())
        if (r->name() == name) return r;
    return nullptr;
}

// A null object gives null back, so a failed RootNamed can be passed straight in.
engine::GameObject* ChildAt(engine::GameObject* object, const char* path) {
    engine::Transform* t = object ? object->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

void DataTest::SetUp() {
    engine::ContentPath::SetRoot(ContentRoot());
    engine::BuildSettings settings;
    std::string error;
    ASSERT_TRUE(engine::BuildSettings::Load("build.json", settings, error)) << error;
    settings.Apply();
    Calls().clear();
    Keeper::instance = nullptr;
}

void DataTest::TearDown() {
    engine::ContentPath::SetRoot(PB_CONTENT_DIR);
    engine::Tags::ResetToDefaults();
    engine::Layers::ResetToDefaults();
    engine::AssetDatabase::Clear();
    engine::TemplateFile::ClearCache();
    Calls().clear();
}

}  // namespace fixtures
