#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ContactTracker::Pair* ContactTracker::Find(const Key& key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, const Key& k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void ContactTracker::Step(std::vector<Touch> touches) {
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
    });
    std::vector<Touch> merged;
    merged.reserve(touches.size());
    for (Touch& t : touches) {
        if (!merged.empty() && merged.back().serialA == t.serialA && merged.back().serialB == t.serialB) {
            Touch& m = merged.back();
            m.points.insert(m.points.end(), t.points.begin(), t.points.end());
            m.impulseOnA += t.impulseOnA;
            m.trigger = m.trigger || t.trigger;
        } else {
            merged.push_back(std::move(t));
        }
    }

    // Walk the last step's pairs and this step's touches together, both in key order. A pair that
    // no longer touches, or turned from trigger to solid or back, ends; a new one begins.
    std::vector<Pair> next, exits;
    std::vector<Key> enters, stays;
    next.reserve(merged.size());
    auto old = pairs_.begin();
    for (Touch& t : merged) {
        Key key{t.serialA, t.serialB};
        while (old != pairs_.end() && old->key < key) exits.push_back(std::move(*old++));
        if (old != pairs_.end() && old->key == key) {
            if (old->touch.trigger == t.trigger) {
                old->touch = std::move(t);
                next.push_back(std::move(*old++));
                stays.push_back(key);
                continue;
            }
            exits.push_back(std::move(*old++));
        }
        next.push_back(Pair{key, std::move(t)});
        enters.push_back(key);
    }
    while (old != pairs_.end()) exits.push_back(std::move(*old++));
    pairs_ = std::move(next);

    for (Pair& p : exits) {
        if (p.toldA) DeliverSide(p.touch, true, Phase::Exit);
        if (p.toldB) DeliverSide(p.touch, false, Phase::Exit);
    }
    // Callbacks may end pairs (a disabled collider delivers its exits at once): look each one up again.
    for (const Key& key : enters) {
        Pair* p = Find(key);
        if (!p) continue;
        p->toldA = true;
        Touch t = p->touch;
        DeliverSide(t, true, Phase::Enter);
        if (!(p = Find(key))) continue;
        p->toldB = true;
        DeliverSide(t, false, Phase::Enter);
    }
    for (const Key& key : stays) {
        Pair* p = Find(key);
        if (!p) continue;
        Touch t = p->touch;
        if (p->toldA) DeliverSide(t, true, Phase::Stay);
        if ((p = Find(key)) && p->toldB) DeliverSide(t, false, Phase::Stay);
    }
}

void ContactTracker::Forget(uint64_t serial, bool deliverExits) {
    std::vector<Pair> gone;
    auto keep = std::stable_partition(pairs_.begin(), pairs_.end(), [serial](const Pair& p) {
        return p.key.first != serial && p.key.second != serial;
    });
    std::move(keep, pairs_.end(), std::back_inserter(gone));
    pairs_.erase(keep, pairs_.end());
    if (!deliverExits) return;
    for (Pair& p : gone) {
        if (p.toldA) DeliverSide(p.touch, true, Phase::Exit);
        if (p.toldB) DeliverSide(p.touch, false, Phase::Exit);
    }
}

void ContactTracker::DeliverSide(const Touch& t, bool sideA, Phase phase) {
    const Ref<Collider>& selfRef = sideA ? t.a : t.b;
    const Ref<Collider>& otherRef = sideA ? t.b : t.a;
    Collider* self = selfRef.Get();
    if (!self || !otherRef) return;
    Rigidbody* selfBody = (sideA ? t.bodyA : t.bodyB).Get();

    // Every step of a lasting contact goes only to the scripts that listen for it; most do not,
    // and crowds of overlapping detection spheres make those steps the bulk of the deliveries.
    std::vector<Ref<Behaviour>> receivers;
    auto collect = [&receivers, &t, phase](GameObject& o) {
        for (auto& c : o.components()) {
            const ComponentType& type = c->Type();
            if (!type.isBehaviour) continue;
            if (phase == Phase::Stay && !(t.trigger ? type.hasTriggerStay : type.hasCollisionStay)) continue;
            receivers.emplace_back(static_cast<Behaviour*>(c.get()));
        }
    };
    collect(self->gameObject());
    if (selfBody && &selfBody->gameObject() != &self->gameObject()) collect(selfBody->gameObject());
    if (receivers.empty()) return;

    Collision collision;
    if (!t.trigger) {
        collision.collider_ = otherRef;
        collision.rigidbody_ = sideA ? t.bodyB : t.bodyA;
        collision.contacts_ = t.points;
        if (!sideA)
            for (ContactPoint& p : collision.contacts_) p.normal = -p.normal;
        collision.relativeVelocity_ = sideA ? t.velocityA - t.velocityB : t.velocityB - t.velocityA;
        collision.impulse_ = sideA ? t.impulseOnA : -t.impulseOnA;
    }

    static const char* const kNames[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                             {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    const char* what = kNames[t.trigger ? 1 : 0][static_cast<int>(phase)];
    for (const Ref<Behaviour>& ref : receivers) {
        Behaviour* b = ref.Get();
        Collider* other = otherRef.Get();
        if (!b || !other || !b->awakened() || !b->isActiveAndEnabled()) continue;
        Guard(CallSite("contact", *b, what), [&] {
            if (t.trigger) {
                switch (phase) {
                    case Phase::Enter: b->OnTriggerEnter(*other); break;
                    case Phase::Stay: b->OnTriggerStay(*other); break;
                    case Phase::Exit: b->OnTriggerExit(*other); break;
                }
            } else {
                switch (phase) {
                    case Phase::Enter: b->OnCollisionEnter(collision); break;
                    case Phase::Stay: b->OnCollisionStay(collision); break;
                    case Phase::Exit: b->OnCollisionExit(collision); break;
                }
            }
        });
    }
}

}  // namespace engine
