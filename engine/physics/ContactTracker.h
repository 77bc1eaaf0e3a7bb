#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class Rigidbody;

// Enter/stay/exit bookkeeping per collider pair, and delivery of the callbacks to the scripts on
// both sides. Callbacks may disable or destroy anything: every call first checks that the pair,
// the receiver and the other collider are still there.
class ContactTracker {
public:
    // A collider pair found touching in one step; side a has the lower serial.
    struct Touch {
        uint64_t serialA = 0, serialB = 0;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        bool trigger = false;
        std::vector<ContactPoint> points;  // normals point from b toward a
        Vector3 impulseOnA{0, 0, 0};
        Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    };

    // Compares this step's touches (any order, repeats merged) with the last step's and delivers
    // exits, then enters, then stays, each group in pair order. The pairs live in a hash map, so a
    // lasting pair costs one look-up; only the pairs that began or ended, and the lasting ones
    // somebody listens to every step, are put in order.
    void Step(std::vector<Touch> touches);
    // Drops every pair of the collider (it is being disabled) and, if asked, delivers their exits now.
    void Forget(uint64_t serial, bool deliverExits);
    size_t pairCount() const { return pairs_.size(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return static_cast<size_t>((k.first * 0x9E3779B97F4A7C15ull) ^ (k.second + 0x632BE59BD9B4E019ull + (k.first << 6)));
        }
    };
    struct Pair {
        Key key;
        Touch touch;
        bool toldA = false, toldB = false;  // enter delivered to that side
        uint64_t seen = 0;                   // the step that last found it touching
    };
    enum class Phase { Enter, Stay, Exit };

    // Whether any component on `self`'s side (its object, its body's object) overrides the callback.
    static bool Listens(const Touch& t, bool sideA, Phase phase);

    // Calls the scripts on `self`'s object and on its body's object (when that is another one).
    void DeliverSide(const Touch& t, bool sideA, Phase phase);

    Pair* Find(const Key& key);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    uint64_t step_ = 0;
    // Reused from step to step.
    std::vector<Pair> exits_;
    std::vector<Key> enters_, stays_;
};

}  // namespace engine
