/*
 * Collects key and axis changes from outside and turns them into a stable per-frame view for the
 * game. Setters edit next_ and the two edge sets; BeginFrame latches those into held_, pressed_
 * and released_, which the key queries read. Buttons and mouse buttons share these sets under
 * prefixed names. Axis values are not latched: GetAxis reads whatever was stored last.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

namespace {
// Mouse movement is a distance, not a stick's deflection.
bool IsMouseAxis(std::string_view name) { return name == "Mouse X" || name == "Mouse Y"; }
}  // namespace

void Input::SetAxis(const std::string& name, float value) {
    axes_[name] = IsMouseAxis(name) ? value : std::clamp(value, -1.0f, 1.0f);
}

const std::vector<std::string>& Input::KeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
        for (const char* k : {"space", "return", "escape", "tab", "backspace", "left", "right", "up", "down",
                              "home", "end", "page up", "page down", "insert", "delete", "left shift",
                              "right shift", "left ctrl", "right ctrl", "left alt", "right alt"})
            n.emplace_back(k);
        for (int i = 1; i <= 12; ++i) n.push_back("f" + std::to_string(i));
        return n;
    }();
    return names;
}

bool Input::IsKeyName(std::string_view key) {
    const auto& names = KeyNames();
    return std::find(names.begin(), names.end(), key) != names.end();
}

// Only a real change records an edge, so repeated down calls from key auto-repeat count as one
// press.
void Input::SetKey(const std::string& key, bool down) {
    bool was = next_.count(key) > 0;
    if (down && !was) {
        next_.insert(key);
        wentDown_.insert(key);
    } else if (!down && was) {
        next_.erase(key);
        wentUp_.insert(key);
    }
}

// Each held key gets a release edge, so the next frame reports it through GetKeyUp. Presses not
// yet latched stay recorded.
void Input::ReleaseAll() {
    for (auto& k : next_) wentUp_.insert(k);
    next_.clear();
    axes_.clear();
}

void Input::BeginFrame() {
    // After the swap the old frame's edges sit in wentDown_ and wentUp_, so both must be cleared
    // or they would be reported again.
    pressed_.swap(wentDown_);
    released_.swap(wentUp_);
    wentDown_.clear();
    wentUp_.clear();
    held_ = next_;
    // A press and release between two frames still counts as held for this one frame.
    for (auto& k : pressed_) held_.insert(k);
}

float Input::GetAxis(std::string_view name) const {
    float v = 0;
    if (auto it = axes_.find(std::string(name)); it != axes_.end()) v = it->second;
    // Opposite keys cancel out, while d and right together give 2 and are clamped to 1, as is a
    // stick at 0.5 plus d.
    auto key = [this](const char* k) { return held_.count(k) ? 1.0f : 0.0f; };
    if (name == "Horizontal") v += key("d") + key("right") - key("a") - key("left");
    else if (name == "Vertical") v += key("w") + key("up") - key("s") - key("down");
    else if (IsMouseAxis(name)) return v;
    return std::clamp(v, -1.0f, 1.0f);
}

bool Input::GetKey(std::string_view key) const { return held_.count(std::string(key)) > 0; }
bool Input::GetKeyDown(std::string_view key) const { return pressed_.count(std::string(key)) > 0; }
bool Input::GetKeyUp(std::string_view key) const { return released_.count(std::string(key)) > 0; }

}  // namespace engine
