#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class GameObject;
class World;

// What the world's audio sources played, in order. Headless builds are silent; tests and the
// program's timeline read this instead. A line reads "frame 120: Player/audio played die".
class AudioLog : public WorldSystem {
public:
    enum class Kind { Play, OneShot };
    struct Entry {
        uint64_t frame = 0;
        std::string object;  // path from the root, "Player/audio"
        std::string clip;
        Kind kind = Kind::Play;
        float volume = 1.0f;  // source volume x one-shot scale x listener volume
        bool positional = false;
        std::string Format() const;
    };

    explicit AudioLog(World&) {}

    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    int CountClip(std::string_view clip) const;
    void Clear() { entries_.clear(); }

    // "Root/child/object".
    static std::string PathOf(const GameObject& object);

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
