/*
 * Feeds hand-built SDL events to the input collector and reads back what a game would see. Pointer
 * events go in with the window's size, which turns SDL's top-down coordinates into pixels counted
 * up from the bottom left. Held keys are state that lasts until the key is released, while presses
 * and mouse motion pile up until a Take call hands them over and clears them.
 */
#include "engine/platform/WindowInput.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"

namespace engine {
namespace {

// Zeroes the whole event first, so the fields a test does not set hold no stray values.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(WindowInput, NamesTheKeysTheGameReads) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    for (const Case& c : {Case{SDLK_w, "w"}, Case{SDLK_SPACE, "space"}, Case{SDLK_LEFT, "left"}, Case{SDLK_ESCAPE, "escape"},
                          Case{SDLK_7, "7"}, Case{SDLK_LSHIFT, "left shift"}, Case{SDLK_F13, ""}})
        EXPECT_EQ(WindowInput::KeyName(c.key), c.name) << c.name;
}

TEST(WindowInput, EveryKeyTheGameMayReadHasAKeyOnTheKeyboard) {
    std::set<std::string> named;
    for (SDL_Keycode k = 0; k < 128; ++k) named.insert(WindowInput::KeyName(k));
    // SDL numbers these keys by scancode in one unbroken run; the modifiers lie beyond it and are
    // listed one by one.
    for (SDL_Keycode k = SDLK_CAPSLOCK; k <= SDLK_KP_PERIOD; ++k) named.insert(WindowInput::KeyName(k));
    for (SDL_Keycode k : {SDLK_LCTRL, SDLK_LSHIFT, SDLK_LALT, SDLK_RCTRL, SDLK_RSHIFT, SDLK_RALT})
        named.insert(WindowInput::KeyName(k));
    for (const std::string& key : Input::KeyNames()) EXPECT_TRUE(named.count(key)) << key;
    // Codes without a name put the empty string in the set, and it is not a key to look up in the
    // reverse check.
    named.erase("");
    for (const std::string& key : named) EXPECT_TRUE(Input::IsKeyName(key)) << key;
}

TEST(WindowInput, KeepsHeldKeysAndEachPressOnce) {
    WindowInput in;
    in.Handle(Key(SDL_KEYDOWN, SDLK_d), 100, 100);
    // The repeat sent while a key is held must not count as a second press.
    in.Handle(Key(SDL_KEYDOWN, SDLK_d, true), 100, 100);
    in.Handle(Key(SDL_KEYDOWN, SDLK_SPACE), 100, 100);
    in.Handle(Key(SDL_KEYUP, SDLK_SPACE), 100, 100);
    EXPECT_EQ(in.keys(), (std::set<std::string>{"d"}));
    EXPECT_EQ(in.TakePresses(), (std::vector<std::string>{"d", "space"})) << "a tap between two frames still counts";
    EXPECT_TRUE(in.TakePresses().empty());
}

TEST(WindowInput, FingersAndTheMouseArePointersFromTheBottomLeft) {
    WindowInput in;
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    in.Handle(f, 800, 400);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 10;
    m.button.y = 30;
    in.Handle(m, 800, 400);
    m.button.which = SDL_TOUCH_MOUSEID;  // the mouse copy SDL makes of a touch is not a second finger
    in.Handle(m, 800, 400);

    auto events = in.TakePointerEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, 7);
    // 0.25 * 800 = 200 across; y is flipped, so (1 - 0.25) * 400 = 300.
    EXPECT_EQ(events[0].position, Vector2(200, 300));
    EXPECT_EQ(events[1].id, WindowInput::kMouseFinger);
    EXPECT_EQ(events[1].position, Vector2(10, 370));
}

TEST(WindowInput, MouseMotionIsTakenOnceWithYUp) {
    WindowInput in;
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.xrel = 4;
    m.motion.yrel = 3;
    in.Handle(m, 100, 100);
    in.Handle(m, 100, 100);
    // Two events of (4, 3) add up, and y changes sign because SDL's grows downwards.
    EXPECT_EQ(in.TakeMouseMotion(), Vector2(8, -6));
    EXPECT_EQ(in.TakeMouseMotion(), Vector2(0, 0));
    SDL_Event q{};
    q.type = SDL_QUIT;
    in.Handle(q, 100, 100);
    EXPECT_TRUE(in.quitRequested());
}

}  // namespace
}  // namespace engine
