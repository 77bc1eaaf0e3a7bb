#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/render/Picture.h"

namespace engine {

struct WindowOptions {
    // The size the game's screens are laid out for (the UI's own screen size).
    int width = 1280;
    int height = 720;
    std::string title = "pocketbrawl";
    // No screen at all: SDL's offscreen driver (full GL through EGL), for pictures and tests.
    bool offscreen = false;
    bool vsync = true;
};

// The desktop window: an SDL2 window with an OpenGL 3.3 core context (depth and stencil buffers),
// its events, the swap and the read-back of what was drawn. One at a time; SDL is started with it
// and shut down with it.
class Window {
public:
    // A display is there to open a window on (X11 or Wayland). SDL itself would silently fall back
    // to its offscreen driver, so the program asks this before it opens a visible window.
    static bool DisplayPresent();

    // Null with `error` saying why when SDL, the window or the GL context cannot be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // The drawable size in pixels.
    int width() const;
    int height() const;
    bool offscreen() const { return options_.offscreen; }
    // The swap waits for the display (false for offscreen windows and when the driver refuses).
    bool vsync() const { return vsync_; }

    // Every event waiting, oldest first.
    std::vector<SDL_Event> PollEvents();
    void Swap();
    // What the last draw left in the back buffer, top row first.
    Picture ReadPixels() const;
    void SetRelativeMouse(bool locked);

private:
    Window() = default;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace engine
