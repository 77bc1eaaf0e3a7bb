/*
 * Turns new audio log entries into mixed sound. Update reads the log from where it last stopped,
 * loads each clip through a cache and appends voices under mutex_. SDL runs Callback on its audio
 * thread, where it takes the same mutex, mixes voices_ into the device's buffer and drops the
 * finished ones. Open has to come before the first Load, because clips are resampled to rate_ once
 * and stay cached at that rate.
 */
#include "engine/platform/SoundPlayer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <stb/stb_vorbis.h>

#include "engine/audio/AudioLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPath.h"

namespace engine {

namespace {

// Interleaved samples of any channel count and rate, down to mono at `rate` (linear steps).
std::vector<float> ToMono(const float* data, size_t frames, int channels, int fromRate, int rate) {
    std::vector<float> mono(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += data[i * channels + c];
        // Averaging, unlike a plain sum, keeps the result within the range of the input channels.
        mono[i] = sum / static_cast<float>(channels);
    }
    if (fromRate == rate || frames == 0) return mono;
    // Source frames per output frame. From 24000 to 48000 the step is 0.5, so 100 frames become
    // 200, and output 3 reads position 1.5, halfway between frames 1 and 2.
    const double step = static_cast<double>(fromRate) / rate;
    std::vector<float> out(static_cast<size_t>(static_cast<double>(frames) / step));
    for (size_t i = 0; i < out.size(); ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t k = static_cast<size_t>(at);
        const float t = static_cast<float>(at - static_cast<double>(k));
        // The last frame has no successor, so it is blended with itself.
        const float next = k + 1 < frames ? mono[k + 1] : mono[k];
        out[i] = mono[k] + (next - mono[k]) * t;
    }
    return out;
}

}  // namespace

SoundPlayer::~SoundPlayer() {
    if (device_) {
        // Closing the device first ends the callbacks before voices_ and mutex_ are destroyed. A
        // failed Open has already shut its subsystem down, hence the test on device_.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundPlayer::Open(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SoundPlayer::Callback;
    want.userdata = this;
    // Only the rate may differ from the request; SDL converts the rest, so Callback can rely on
    // mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    // A device opens paused, so the callback starts here, after rate_ is set.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundPlayer::Callback(void* self, Uint8* stream, int bytes) {
    auto* player = static_cast<SoundPlayer*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float));
    // Mix adds to what is in the buffer, so it must start as silence.
    std::fill(out, out + frames, 0.0f);
    std::lock_guard<std::mutex> lock(player->mutex_);
    Mix(player->voices_, out, frames);
}

void SoundPlayer::Mix(std::vector<Voice>& voices, float* out, int frames) {
    for (Voice& v : voices) {
        const std::vector<float>& s = *v.samples;
        // The inner min stops the unsigned subtraction from wrapping if the position is past the
        // end. A 1000-sample clip at position 900 gives 100 samples, whatever larger count was
        // asked for.
        const size_t n = std::min(static_cast<size_t>(frames), s.size() - std::min(v.position, s.size()));
        // The clamp applies after each voice, so order matters at the limit: 0.8 + 0.5 is cut to
        // 1.0, and a following -0.5 leaves 0.5.
        for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i] + s[v.position + i] * v.volume, -1.0f, 1.0f);
        v.position += n;
    }
    std::erase_if(voices, [](const Voice& v) { return v.position >= v.samples->size(); });
}

size_t SoundPlayer::voices() const {
    // The audio thread may be erasing finished voices at this moment.
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

SoundPlayer::Samples SoundPlayer::Load(const std::string& clip) {
    auto cached = cache_.find(clip);
    if (cached != cache_.end()) return cached->second;
    Samples samples;
    const std::filesystem::path base = ContentPath::Root() / "sounds" / clip;
    // The suffix is appended as text, so a dot in the clip name survives. The .ogg is preferred
    // when both files exist.
    const std::filesystem::path ogg = base.string() + ".ogg", wav = base.string() + ".wav";
    if (std::filesystem::exists(ogg)) {
        int channels = 0, rate = 0;
        short* data = nullptr;
        const int frames = stb_vorbis_decode_filename(ogg.string().c_str(), &channels, &rate, &data);
        if (frames > 0 && channels > 0) {
            std::vector<float> f(static_cast<size_t>(frames) * channels);
            for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>(data[i]) / 32768.0f;
            samples = std::make_shared<const std::vector<float>>(ToMono(f.data(), frames, channels, rate, rate_));
        } else {
            Log::Warning("sound \"" + clip + "\": " + ogg.string() + " is not an Ogg Vorbis file");
        }
        // The decoder allocates with malloc; data is still null if it stored nothing, which free
        // accepts.
        free(data);
    } else if (std::filesystem::exists(wav)) {
        SDL_AudioSpec wave{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(wav.string().c_str(), &wave, &buffer, &length)) {
            SDL_AudioCVT cvt;
            // Only the sample format changes here; ToMono deals with channels and rate.
            if (SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_F32SYS, wave.channels, wave.freq) >= 0) {
                // SDL converts in place, so the buffer needs room for the data at its largest,
                // len_mult times the input.
                std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
                std::memcpy(work.data(), buffer, length);
                cvt.buf = work.data();
                cvt.len = static_cast<int>(length);
                if (SDL_ConvertAudio(&cvt) == 0) {
                    const auto* f = reinterpret_cast<const float*>(work.data());
                    // len_cvt counts bytes after conversion: 1000 bytes of 8-bit stereo become
                    // 4000, which is 500 frames.
                    const size_t frames = static_cast<size_t>(cvt.len_cvt) / sizeof(float) / wave.channels;
                    samples = std::make_shared<const std::vector<float>>(ToMono(f, frames, wave.channels, wave.freq, rate_));
                }
            }
            SDL_FreeWAV(buffer);
        }
        if (!samples) Log::Warning("sound \"" + clip + "\": " + wav.string() + " cannot be read: " + SDL_GetError());
    }
    // A null result is cached too, so a missing or broken file is tried, and warned about, only
    // once.
    cache_[clip] = samples;
    return samples;
}

void SoundPlayer::Update(World& world) {
    const auto& entries = world.GetSystem<AudioLog>().entries();
    if (world_ != &world || entries.size() < logged_) logged_ = 0;  // another world, or a cleared log
    world_ = &world;
    // Files are decoded into this local list before the lock is taken, so slow loading does not
    // hold up the audio thread.
    std::vector<Voice> started;
    for (; logged_ < entries.size(); ++logged_) {
        const AudioLog::Entry& e = entries[logged_];
        if (Samples s = Load(e.clip); s && !s->empty()) started.push_back({s, 0, e.volume});
    }
    if (started.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.insert(voices_.end(), started.begin(), started.end());
}

}  // namespace engine
