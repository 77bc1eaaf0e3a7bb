#pragma once

// A world on the small scene list of tests/fixtures/flow/content (the game's scene names, each an
// empty scene), an in-memory saved store, the log kept for checks, and a loader, a save state and
// menu pieces built in code.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/save/PlayerPrefs.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class SceneManager;
class Text;
}  // namespace engine
namespace DefaultNamespace {
class FakeLoading;
}
namespace Save {
class SaveGame;
}

namespace flowtest {

constexpr float kFrame = 1.0f / 60.0f;

struct FlowTestWorld {
    // `dataDir` empty: the store lives in memory.
    explicit FlowTestWorld(const std::filesystem::path& dataDir = {});
    ~FlowTestWorld();

    engine::SceneManager& scenes();
    // A kept root "Singletons" with a loader whose overlay is a canvas (sort order 100) with a
    // full-screen picture, a text and eight named pictures.
    DefaultNamespace::FakeLoading* MakeLoader();
    Save::SaveGame* MakeSaveGame();
    // A canvas (sort order 0) with a button pinned at (100, 100), 200 x 100 pixels.
    engine::Button* MakeMenuButton(const std::string& name);

    void Frames(int n) { world.StepFrames(n, kFrame); }
    // Steps until `done` holds, at most `limit` seconds; the seconds it took, or -1.
    template <class F>
    double StepUntil(F done, double limit = 30) {
        for (double t = 0; t <= limit; t += kFrame) {
            if (done()) return t;
            world.Step(kFrame);
        }
        return -1;
    }
    bool Logged(const std::string& part) const;

    engine::World world;
    std::vector<std::shared_ptr<engine::Sprite>> pictures;
    std::vector<std::string> log;
    engine::CanvasGroup* overlay = nullptr;
    engine::Image* loadingImage = nullptr;
    engine::Text* counter = nullptr;

private:
    std::unique_ptr<engine::PlayerPrefs> previousPrefs_;
    int sink_ = 0;
};

}  // namespace flowtest
