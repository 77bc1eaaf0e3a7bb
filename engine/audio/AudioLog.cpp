/*
 * Turns recorded plays into text and searches them, formatting lines anew on each call.
 */
#include "engine/audio/AudioLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

std::string AudioLog::Entry::Format() const {
    std::string line = "frame " + std::to_string(frame) + ": " + object + " played " + clip;
    if (kind == Kind::OneShot) line += " (one-shot)";
    return line;
}

std::vector<std::string> AudioLog::Lines() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.Format());
    return out;
}

bool AudioLog::Contains(std::string_view fragment) const {
    // Matches anywhere in the formatted line, so "frame 12" also finds frame 120.
    for (const auto& e : entries_)
        if (e.Format().find(fragment) != std::string::npos) return true;
    return false;
}

int AudioLog::CountClip(std::string_view clip) const {
    int n = 0;
    // Compares the whole clip name, unlike Contains.
    for (const auto& e : entries_) n += e.clip == clip ? 1 : 0;
    return n;
}

std::string AudioLog::PathOf(const GameObject& object) {
    std::string path = object.name();
    // Climbs to the root, prepending each parent: "audio" becomes "Player/audio".
    for (Transform* p = object.transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

}  // namespace engine
