#pragma once

#include <unordered_map>

#include "engine/routines/Wait.h"

// Shared wait objects for frame routines, one per number of seconds and kind of time, so a routine
// that waits the same time again and again makes no new wait each time. The caches only grow.
class CoroutineService {
public:
    // A cached wait; `co_await CoroutineService::WaitForSeconds(0.5f);` waits that long.
    class SecondsWait {
    public:
        SecondsWait(float seconds, bool realTime) : seconds_(seconds), realTime_(realTime) {}
        float seconds() const { return seconds_; }
        bool realTime() const { return realTime_; }
        engine::Wait operator co_await() const {
            return realTime_ ? engine::RealSeconds(seconds_) : engine::Seconds(seconds_);
        }

    private:
        float seconds_;
        bool realTime_;
    };

    // Scaled time. The same object for every caller asking for the same seconds (exact equality).
    static const SecondsWait& WaitForSeconds(float time);
    // Real time, from a cache of its own.
    static const SecondsWait& WaitForSecondsRealTime(float time);

    // Keys compare exactly, except that every NaN is one key, so NaN does not add an entry per call.
    struct SecondsHash {
        size_t operator()(float seconds) const;
    };
    struct SecondsEqual {
        bool operator()(float a, float b) const;
    };
    using Cache = std::unordered_map<float, SecondsWait, SecondsHash, SecondsEqual>;

private:
    static Cache& waitForSecondsDictionary();
    static Cache& waitForSecondsRealTimeDictionary();
};
