#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/math/MathTypes.h"

namespace engine {

class World;

// A 64-bit FNV-1a hash of simulation state. Two runs with the same scene, seed and input reach
// the same hash; a change that alters it must say why.
class StateHasher {
public:
    void Add(const void* data, size_t size) {
        auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= 1099511628211ull;
        }
    }
    void Add(float v) {
        if (v == 0.0f) v = 0.0f;  // -0 and +0 are the same state
        Add(&v, sizeof v);
    }
    void Add(int64_t v) { Add(&v, sizeof v); }
    void Add(bool v) { Add(static_cast<int64_t>(v)); }
    void Add(std::string_view s) {
        Add(static_cast<int64_t>(s.size()));
        Add(s.data(), s.size());
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Quaternion& q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    uint64_t value() const { return value_; }

    // Every live object in hierarchy order: name, active flag, world position and rotation, and
    // whatever its components add through Component::HashState.
    static uint64_t HashWorld(const World& world);

private:
    uint64_t value_ = 1469598103934665603ull;
};

}  // namespace engine
