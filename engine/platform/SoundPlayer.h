#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

namespace engine {

class World;

// The window's sound: what the world's audio sources play (the audio log) voiced through SDL2's
// audio. A clip sounds from content/sounds/<clip name>.ogg or .wav when that file exists and is
// silent otherwise (sounds are authored as names and lengths first). Voices are mixed in mono at
// the device's rate with each entry's volume. Where no device opens (no sound card), the run is
// silent and says so in one line.
class SoundPlayer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Voice {
        Samples samples;
        size_t position = 0;
        float volume = 1.0f;
    };

    SoundPlayer() = default;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;
    ~SoundPlayer();

    // Opens the default output; false with the reason when none opens.
    bool Open(std::string& reason);
    bool isOpen() const { return device_ != 0; }
    int rate() const { return rate_; }

    // Starts a voice for every entry the world's audio log gained since the last call.
    void Update(World& world);
    // Voices sounding now.
    size_t voices() const;

    // Adds the voices into `out` (mono, `frames` samples), moving them on; finished voices drop.
    static void Mix(std::vector<Voice>& voices, float* out, int frames);
    // The clip's samples at `rate`, mono, from content/sounds/; null when there is no such file or
    // it cannot be read (a broken file warns once).
    Samples Load(const std::string& clip);

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::map<std::string, Samples> cache_;
    size_t logged_ = 0;
    const World* world_ = nullptr;
};

}  // namespace engine
