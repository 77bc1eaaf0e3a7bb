/*
 * Opens an SDL window with a GL context and wraps its events, buffer swap and pixel read-back.
 * Open fills a Window that is already owned by a unique_ptr, so an early return runs the
 * destructor, which checks the context and the window for null. Swap and ReadPixels work on the
 * context that Open made current.
 */
#include "engine/platform/Window.h"

#include <cstdlib>
#include <cstring>

#include <epoxy/gl.h>

namespace engine {

bool Window::DisplayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no display.
        if (value && *value) return true;
    }
    return false;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    w->options_ = options;
    // SDL picks its video driver during initialisation, so the hint has to be set before it. The
    // reset clears a hint left by an earlier offscreen window.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Fingers and the mouse are read separately: a touch must not also click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("the window cannot start SDL: ") + SDL_GetError();
        return nullptr;
    }
    // These attributes affect the window's pixel format as well as the context, so they must be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    const Uint32 flags = SDL_WINDOW_OPENGL | (options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // SDL_GL_SetSwapInterval returns 0 on success, so vsync_ is true only when it was wanted and
    // accepted. Otherwise the interval is set to 0 outright, since the default is up to the
    // driver.
    w->vsync_ = !options.offscreen && options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    // The context goes before its window, and both before the video subsystem they depend on.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

std::vector<SDL_Event> Window::PollEvents() {
    std::vector<SDL_Event> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) events.push_back(e);
    return events;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

// Call it after drawing and before Swap, which leaves the back buffer's contents undefined.
Picture Window::ReadPixels() const {
    Picture p;
    p.width = width();
    p.height = height();
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    std::vector<uint8_t> bottomUp(p.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(p.width) * 4;
    // GL returns the bottom row first, so the rows are reversed: in a picture 720 high, row 0 is
    // copied from row 719.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(p.height - 1 - y) * row], row);
    // The back buffer's alpha is whatever blending left there: a picture is opaque.
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

void Window::SetRelativeMouse(bool locked) { SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE); }

}  // namespace engine
