/*
 * Translates SDL events into key names, pointer events and mouse motion, with y flipped to grow
 * upwards from the bottom edge. Handle takes one event at a time. Held keys stay in keys_ until
 * their release, while presses, pointer events and motion pile up until the matching Take method
 * hands them over and empties the store.
 */
#include "engine/platform/WindowInput.h"

#include <utility>

namespace engine {

// Returns an empty string for a key without a name here, and Handle then ignores that key.
std::string WindowInput::KeyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    // Relies on consecutive key codes: SDLK_F5 is 4 past SDLK_F1, which gives "f5".
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "return";
        case SDLK_ESCAPE: return "escape";
        case SDLK_TAB: return "tab";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_HOME: return "home";
        case SDLK_END: return "end";
        case SDLK_PAGEUP: return "page up";
        case SDLK_PAGEDOWN: return "page down";
        case SDLK_INSERT: return "insert";
        case SDLK_DELETE: return "delete";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_LCTRL: return "left ctrl";
        case SDLK_RCTRL: return "right ctrl";
        case SDLK_LALT: return "left alt";
        case SDLK_RALT: return "right alt";
        default: return "";
    }
}

void WindowInput::Handle(const SDL_Event& e, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::string name = KeyName(e.key.keysym.sym);
            if (name.empty()) break;
            if (e.type == SDL_KEYDOWN) {
                // Auto-repeat sends further key-down events while a key is held; only the first
                // counts as a press.
                if (!e.key.repeat) presses_.push_back(name);
                keys_.insert(name);
            } else {
                keys_.erase(name);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL measures y from the top, so at height 720 an event at y 100 is stored as 620.
            mouse_ = Vector2(static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y));
            // Added up, because several motion events can arrive between two calls to
            // TakeMouseMotion.
            motion_ += Vector2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel));
            // A move becomes a pointer event only while the left button is down; plain hovering
            // updates just mouse_ and motion_.
            if (e.motion.state & SDL_BUTTON_LMASK)
                pointers_.push_back({PointerEvent::Kind::Move, kMouseFinger, mouse_});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Such an event is SDL's mouse copy of a touch, which the finger cases already report.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = Vector2(static_cast<float>(e.button.x), h - static_cast<float>(e.button.y));
            if (e.button.button == SDL_BUTTON_LEFT)
                pointers_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                                     kMouseFinger, mouse_});
            else if (e.button.button == SDL_BUTTON_RIGHT) {
                // The right button acts as a held key, not a pointer, and adds nothing to
                // presses_.
                if (e.type == SDL_MOUSEBUTTONDOWN) keys_.insert("mouse:1");
                else keys_.erase("mouse:1");
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const PointerEvent::Kind kind = e.type == SDL_FINGERDOWN   ? PointerEvent::Kind::Down
                                            : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                                     : PointerEvent::Kind::Move;
            // Finger positions run from 0 to 1 across the window: (0.25, 0.25) in 1280 by 720
            // becomes (320, 540). The finger id keeps simultaneous touches apart.
            pointers_.push_back({kind, static_cast<int64_t>(e.tfinger.fingerId), Vector2(e.tfinger.x * w, (1.0f - e.tfinger.y) * h)});
            break;
        }
        default: break;
    }
}

// The exchange returns what was collected and leaves an empty store, so each item is delivered
// once.
std::vector<std::string> WindowInput::TakePresses() { return std::exchange(presses_, {}); }
std::vector<WindowInput::PointerEvent> WindowInput::TakePointerEvents() { return std::exchange(pointers_, {}); }
Vector2 WindowInput::TakeMouseMotion() { return std::exchange(motion_, Vector2(0.0f)); }

}  // namespace engine
