#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/math/MathTypes.h"

namespace engine {

// What a person at the window does, read from SDL's event stream (never from SDL's own keyboard
// state, so that events pushed by tests count the same as real ones): the keys held, by the
// engine's key names; the mouse's movement; and pointers (fingers, and the mouse's left button
// as one more finger) going down, moving and lifting, in pixels from the bottom-left corner.
class WindowInput {
public:
    static constexpr int64_t kMouseFinger = -1;

    struct PointerEvent {
        enum class Kind { Down, Move, Up };
        Kind kind = Kind::Down;
        int64_t id = 0;
        Vector2 position{0.0f};
    };

    // The engine's name of a key ("space", "a", "left", "escape"); empty for keys the game ignores.
    static std::string KeyName(SDL_Keycode key);

    // `width` and `height`: the drawable size, to place fingers (SDL gives them in 0..1).
    void Handle(const SDL_Event& event, int width, int height);

    const std::set<std::string>& keys() const { return keys_; }
    bool quitRequested() const { return quit_; }
    // Presses since the last call, by key name (a press and release between two frames counts).
    std::vector<std::string> TakePresses();
    std::vector<PointerEvent> TakePointerEvents();
    // Mouse movement since the last call, in pixels, x right and y up.
    Vector2 TakeMouseMotion();
    // Where the mouse is, and whether its left button is down.
    Vector2 mousePosition() const { return mouse_; }

private:
    std::set<std::string> keys_;
    std::vector<std::string> presses_;
    std::vector<PointerEvent> pointers_;
    Vector2 motion_{0.0f};
    Vector2 mouse_{0.0f};
    bool quit_ = false;
};

}  // namespace engine
