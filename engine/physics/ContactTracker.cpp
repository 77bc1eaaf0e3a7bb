#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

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

    // A pair that no longer touches, or turned from trigger to solid or back, ends.
    std::vector<Pair> exits;
    auto next = merged.begin();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Key& key = it->first;
        while (next != merged.end() && Key{next->serialA, next->serialB} < key) ++next;
        bool goesOn = next != merged.end() && Key{next->serialA, next->serialB} == key &&
                      next->trigger == it->second.touch.trigger;
        if (goesOn) {
            ++it;
        } else {
            exits.push_back(std::move(it->second));
            it = pairs_.erase(it);
        }
    }
    std::vector<Key> enters, stays;
    for (Touch& t : merged) {
        Key key{t.serialA, t.serialB};
        auto it = pairs_.find(key);
        if (it == pairs_.end()) {
            pairs_.emplace(key, Pair{std::move(t)});
            enters.push_back(key);
        } else {
            it->second.touch = std::move(t);
            stays.push_back(key);
        }
    }

    for (Pair& p : exits) {
        if (p.toldA) DeliverSide(p.touch, true, Phase::Exit);
        if (p.toldB) DeliverSide(p.touch, false, Phase::Exit);
    }
    // Callbacks may end pairs (a disabled collider delivers its exits at once): look each one up again.
    for (const Key& key : enters) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        it->second.toldA = true;
        Touch t = it->second.touch;
        DeliverSide(t, true, Phase::Enter);
        it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        it->second.toldB = true;
        DeliverSide(t, false, Phase::Enter);
    }
    for (const Key& key : stays) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Touch t = it->second.touch;
        if (it->second.toldA) DeliverSide(t, true, Phase::Stay);
        it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        if (it->second.toldB) DeliverSide(t, false, Phase::Stay);
    }
}

void ContactTracker::Forget(uint64_t serial, bool deliverExits) {
    std::vector<Pair> gone;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == serial || it->first.second == serial) {
            gone.push_back(std::move(it->second));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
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

    std::vector<Ref<Behaviour>> receivers;
    auto collect = [&receivers](GameObject& o) {
        for (auto& c : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    };
    collect(self->gameObject());
    if (selfBody && &selfBody->gameObject() != &self->gameObject()) collect(selfBody->gameObject());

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
        try {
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
        } catch (const std::exception& e) {
            Log::Error(std::string(what) + (ref ? " of " + ref->Type().name + " on \"" + ref->gameObject().name() + "\"" : "") +
                       " failed: " + e.what());
        } catch (...) {
            Log::Error(std::string(what) + (ref ? " of " + ref->Type().name + " on \"" + ref->gameObject().name() + "\"" : "") +
                       " failed");
        }
    }
}

}  // namespace engine
