#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Keys by name, as KeyNames() lists them: "a".."z", "0".."9", "space", "return", "escape",
// "tab", "backspace", "left", "right", "up", "down", "home", "end", "page up", "page down",
// "insert", "delete", "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
// "right alt", "f1".."f12". Buttons by name: "Fire1", "Jump"... Mouse buttons 0..2.
// Axes by name: "Horizontal" and "Vertical" (-1..1, with their keys), "Mouse X" and "Mouse Y"
// (the mouse's movement this frame, not clamped).
//
// The cursor state (locked to the window, visible) is set by the game (a free camera locks it)
// and obeyed by the window.
//
// Tests, the bot, a replay or the window set the state between frames; the frame latches it at
// its start, so "pressed this frame" is true for exactly one frame per press (also for a press
// and release that both happened between two frames).
class Input {
public:
    // ---- set from outside
    void SetAxis(const std::string& name, float value);
    void SetKey(const std::string& key, bool down);
    void SetButton(const std::string& name, bool down) { SetKey("button:" + name, down); }
    void SetMouseButton(int button, bool down) { SetKey("mouse:" + std::to_string(button), down); }
    void ReleaseAll();

    // ---- read by the game
    // Set axes plus the keys bound to "Horizontal" (a/d, left/right) and "Vertical" (s/w,
    // down/up), clamped to -1..1. Values are raw: no smoothing.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const { return GetAxis(name); }
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    bool GetButton(std::string_view name) const { return GetKey("button:" + std::string(name)); }
    bool GetButtonDown(std::string_view name) const { return GetKeyDown("button:" + std::string(name)); }
    bool GetButtonUp(std::string_view name) const { return GetKeyUp("button:" + std::string(name)); }
    bool GetMouseButton(int b) const { return GetKey("mouse:" + std::to_string(b)); }
    bool GetMouseButtonDown(int b) const { return GetKeyDown("mouse:" + std::to_string(b)); }
    bool GetMouseButtonUp(int b) const { return GetKeyUp("mouse:" + std::to_string(b)); }

    // The frame calls this first.
    void BeginFrame();

    // ---- the cursor, set by the game, obeyed by the window
    bool cursorLocked() const { return cursorLocked_; }
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

    // Every key name the game may read; the window maps its keys to these.
    static const std::vector<std::string>& KeyNames();
    static bool IsKeyName(std::string_view key);

    const std::unordered_map<std::string, float>& axes() const { return axes_; }
    const std::unordered_set<std::string>& heldKeys() const { return held_; }

private:
    std::unordered_map<std::string, float> axes_;
    std::unordered_set<std::string> next_;         // held as set from outside
    std::unordered_set<std::string> wentDown_;     // presses since the last frame began
    std::unordered_set<std::string> wentUp_;
    std::unordered_set<std::string> held_;         // latched for this frame
    std::unordered_set<std::string> pressed_;
    std::unordered_set<std::string> released_;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
};

}  // namespace engine
