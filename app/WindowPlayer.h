#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/HeadlessRun.h"
#include "app/InputRecording.h"
#include "engine/platform/SoundPlayer.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInput.h"
#include "engine/core/Ref.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"

namespace engine {
class Button;
class GameObject;
class World;
}

namespace app {

struct PlayHooks;

struct WindowPlayOptions {
    engine::WindowOptions window;
    // Write the frame at which this many seconds have been played to `screenshot`, then stop
    // (unless a longer run was asked for).
    std::optional<std::string> screenshot;
    double at = 0.0;
    // Sleep to hold the frame rate on the wall clock; off for pictures and tests, which step as
    // fast as they can.
    bool paced = true;
    // Voice the game's sounds on the default audio device (silent, saying so, where none opens).
    bool sound = false;
};

// `play` in a window: the same frame loop as headless (a fixed frame time per World::Step, so runs,
// recordings and replays match headless ones), drawn at the frame's draw stage, with the person's
// keys, mouse and fingers as the frame's input and the frames held to the frame rate.
//
// Keys: WASD and arrows move, Space rolls, E and Q change weapon, G throws a grenade, the left
// mouse button fires, P pauses, Escape or closing the window leaves. Fingers (and the mouse, when
// it goes down on a widget) press the on-screen buttons and push the sticks, reaching the topmost
// widget under them as the UI lays it out; the mouse's movement is the "Mouse X" and "Mouse Y" axes, and the cursor is locked or
// hidden as the game asks.
class WindowPlayer {
public:
    static std::unique_ptr<WindowPlayer> Open(const WindowPlayOptions& options, std::string& error);

    // Fills in the hooks that make a PlaySession run in this window.
    void Attach(PlayHooks& hooks);

    RunSummary Run(engine::World& world, const RunSettings& settings, const RunHooks& hooks);
    // The person's part of one frame's input.
    void AddPersonInput(engine::World& world, InputFrame& frame);
    // Draws the world as the window shows it now (the frame's draw stage calls this).
    void Draw(engine::World& world);

    engine::Window& window() { return *window_; }
    engine::WindowInput& input() { return input_; }
    // The picture asked for was written (false also when writing it failed: see error()).
    bool screenshotTaken() const { return screenshotTaken_; }
    const std::string& error() const { return error_; }
    // Draw calls of the last frame: the scene's and the UI's.
    int lastDrawCalls() const { return scene_.drawCalls() + ui_.drawCalls(); }

private:
    // What a finger (or the mouse, as one) holds since it came down.
    struct Finger {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::GameObject> stick;
        engine::Vector2 origin{0.0f};  // the stick's centre under the finger, screen pixels, y down
        float radius = 1.0f;
        engine::Vector2 value{0.0f};   // the stick's reading
        bool fire = false;             // the mouse pressed over nothing: it holds fire
    };

    WindowPlayer() = default;
    void TogglePause(engine::World& world);
    void HandlePointer(engine::World& world, const engine::WindowInput::PointerEvent& e);

    WindowPlayOptions options_;
    std::unique_ptr<engine::Window> window_;
    engine::SceneRenderer scene_;
    engine::UiRenderer ui_;
    engine::SoundPlayer sound_;
    std::map<int64_t, Finger> fingers_;
    engine::WindowInput input_;
    std::optional<float> pausedTimeScale_;
    bool leave_ = false;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    bool screenshotTaken_ = false;
    std::string error_;
};

}  // namespace app
