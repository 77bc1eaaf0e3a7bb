#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/HeadlessRun.h"
#include "app/InputRecording.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInput.h"
#include "engine/render/SceneRenderer.h"

namespace engine {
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
};

// `play` in a window: the same frame loop as headless (a fixed frame time per World::Step, so runs,
// recordings and replays match headless ones), drawn at the frame's draw stage, with the person's
// keys, mouse and fingers as the frame's input and the frames held to the frame rate.
//
// Keys: WASD and arrows move, Space rolls, E and Q change weapon, G throws a grenade, the left
// mouse button fires (on a widget it is a finger instead), P pauses, Escape or closing the window
// leaves; the mouse's movement is the "Mouse X" and "Mouse Y" axes, and the cursor is locked or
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
    int lastDrawCalls() const { return scene_.drawCalls(); }

private:
    WindowPlayer() = default;
    void TogglePause(engine::World& world);

    WindowPlayOptions options_;
    std::unique_ptr<engine::Window> window_;
    engine::SceneRenderer scene_;
    engine::WindowInput input_;
    std::optional<float> pausedTimeScale_;
    bool leave_ = false;
    bool fireHeld_ = false;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    bool screenshotTaken_ = false;
    std::string error_;
};

}  // namespace app
