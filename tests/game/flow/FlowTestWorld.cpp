/*
 * Builds the world the flow tests run in and cleans up the global state they touch. The
 * constructor points the content root at the fixtures, swaps in a private preference store, starts
 * collecting log lines and makes its world the current one; the destructor hands the store back
 * and resets tags, layers and caches. The Make methods assemble the loader, the save state and a
 * button in code, and the tests then step the world.
 */
#include "FlowTestWorld.h"

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Tags.h"
#include "engine/data/TemplateFile.h"
#include "engine/core/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/flow/FakeLoading.h"
#include "game/flow/SaveGame.h"

namespace flowtest {

FlowTestWorld::FlowTestWorld(const std::filesystem::path& dataDir) {
    engine::ContentPath::SetRoot(std::filesystem::path(PB_TEST_FIXTURES) / "flow" / "content");
    // The store that was current is kept for the destructor to put back. Values a test writes
    // before this point would land in that other store.
    previousPrefs_ = engine::PlayerPrefs::SetCurrent(dataDir.empty() ? std::make_unique<engine::PlayerPrefs>()
                                                                      : std::make_unique<engine::PlayerPrefs>(dataDir));
    // The sink holds a pointer to this object, so it has to be removed before the object goes.
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
        log.push_back(std::string(engine::ToString(level)) + ": " + line);
    });
    world.MakeCurrent();
    scenes();
    for (int i = 0; i < DefaultNamespace::FakeLoading::kPictures; ++i)
        pictures.push_back(std::make_shared<engine::Sprite>());
}

// Members are destroyed after this body, the log before the world. The sink is removed here so
// that lines written while the world is torn down don't reach a destroyed list.
FlowTestWorld::~FlowTestWorld() {
    engine::Log::RemoveSink(sink_);
    engine::PlayerPrefs::SetCurrent(std::move(previousPrefs_));
    engine::Tags::ResetToDefaults();
    engine::Layers::ResetToDefaults();
    engine::AssetDatabase::Clear();
    engine::TemplateFile::ClearCache();
}

engine::SceneManager& FlowTestWorld::scenes() { return world.GetSystem<engine::SceneManager>(); }

// Matches part of a line, so a caller needn't know the level prefix or the full wording.
bool FlowTestWorld::Logged(const std::string& part) const {
    for (const auto& line : log)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The overlay, picture and counter members are overwritten by each call, so after a second call
// they belong to the second loader. The loader's references are filled in before the batch ends.
DefaultNamespace::FakeLoading* FlowTestWorld::MakeLoader() {
    world.BeginCreationBatch();
    engine::GameObject* root = world.CreateGameObject("Singletons");
    engine::GameObject* canvas = world.CreateGameObject("LoadingCanvas", root);
    canvas->AddComponent<engine::Canvas>()->SetSortOrder(100);
    overlay = canvas->AddComponent<engine::CanvasGroup>();
    engine::GameObject* picture = world.CreateGameObject("Picture", canvas);
    picture->AddComponent<engine::UiRect>();
    loadingImage = picture->AddComponent<engine::Image>();
    counter = world.CreateGameObject("Counter", canvas)->AddComponent<engine::Text>();
    auto* loader = root->AddComponent<DefaultNamespace::FakeLoading>();
    loader->fakeLoadingObjects = overlay;
    loader->fakeLoadingImage = loadingImage;
    loader->textCounter = counter;
    loader->fakeLoadingSprites = pictures;
    world.EndCreationBatch();
    return loader;
}

Save::SaveGame* FlowTestWorld::MakeSaveGame() {
    return world.CreateGameObject("SaveGame")->AddComponent<Save::SaveGame>();
}

engine::Button* FlowTestWorld::MakeMenuButton(const std::string& name) {
    engine::GameObject* canvas = world.CreateGameObject(name + "Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* o = world.CreateGameObject(name, canvas);
    auto* rect = o->AddComponent<engine::UiRect>();
    // With anchors and pivot at zero the position is the button's corner, so it covers 100 to 300
    // across and 100 to 200 along the other axis.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetPosition({100, 100});
    rect->SetSize({200, 100});
    return o->AddComponent<engine::Button>();
}

}  // namespace flowtest
