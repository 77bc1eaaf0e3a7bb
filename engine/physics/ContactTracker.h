#pragma once

#include <cstdint>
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
    // exits, then enters, then stays, each group in pair order.
    void Step(std::vector<Touch> touches);
    // Drops every pair of the collider (it is being disabled) and, if asked, delivers their exits now.
    void Forget(uint64_t serial, bool deliverExits);
    size_t pairCount() const { return pairs_.size(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Pair {
        Key key;
        Touch touch;
        bool toldA = false, toldB = false;  // enter delivered to that side
    };
    enum class Phase { Enter, Stay, Exit };

    // Calls the scripts on `self`'s object and on its body's object (when that is another one).
    void DeliverSide(const Touch& t, bool sideA, Phase phase);

    Pair* Find(const Key& key);

    std::vector<Pair> pairs_;  // sorted by key
};

}  // namespace engine
