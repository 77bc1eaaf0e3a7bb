#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::SetAxis(const std::string& name, float value) { axes_[name] = std::clamp(value, -1.0f, 1.0f); }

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

void Input::ReleaseAll() {
    for (auto& k : next_) wentUp_.insert(k);
    next_.clear();
    axes_.clear();
}

void Input::BeginFrame() {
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
    auto key = [this](const char* k) { return held_.count(k) ? 1.0f : 0.0f; };
    if (name == "Horizontal") v += key("d") + key("right") - key("a") - key("left");
    else if (name == "Vertical") v += key("w") + key("up") - key("s") - key("down");
    return std::clamp(v, -1.0f, 1.0f);
}

bool Input::GetKey(std::string_view key) const { return held_.count(std::string(key)) > 0; }
bool Input::GetKeyDown(std::string_view key) const { return pressed_.count(std::string(key)) > 0; }
bool Input::GetKeyUp(std::string_view key) const { return released_.count(std::string(key)) > 0; }

}  // namespace engine
