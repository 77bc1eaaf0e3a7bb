/*
 * Keeps two caches of wait objects, one for scaled and one for real time, and fills them on
 * demand. Hash and equality must agree: keys that compare equal have to hash alike.
 */
#include "game/core/CoroutineService.h"

#include <cmath>
#include <functional>

namespace {

CoroutineService::Cache MakeCache() {
    CoroutineService::Cache cache;
    cache.reserve(10);
    return cache;
}

const CoroutineService::SecondsWait& Cached(CoroutineService::Cache& cache, float time, bool realTime) {
    // The returned reference stays valid as the cache grows, because a rehash of an unordered_map
    // does not move its elements.
    auto it = cache.find(time);
    if (it == cache.end()) it = cache.emplace(time, CoroutineService::SecondsWait(time, realTime)).first;
    return it->second;
}

}  // namespace

size_t CoroutineService::SecondsHash::operator()(float seconds) const {
    if (seconds == 0) return 0;  // 0 and -0 are one key
    if (std::isnan(seconds)) return 1;
    return std::hash<float>{}(seconds);
}

bool CoroutineService::SecondsEqual::operator()(float a, float b) const {
    // NaN never equals itself, so without the second test a lookup would miss the entry already
    // stored.
    return a == b || (std::isnan(a) && std::isnan(b));
}

CoroutineService::Cache& CoroutineService::waitForSecondsDictionary() {
    static Cache cache = MakeCache();
    return cache;
}

CoroutineService::Cache& CoroutineService::waitForSecondsRealTimeDictionary() {
    static Cache cache = MakeCache();
    return cache;
}

const CoroutineService::SecondsWait& CoroutineService::WaitForSeconds(float time) {
    return Cached(waitForSecondsDictionary(), time, false);
}

const CoroutineService::SecondsWait& CoroutineService::WaitForSecondsRealTime(float time) {
    return Cached(waitForSecondsRealTimeDictionary(), time, true);
}
