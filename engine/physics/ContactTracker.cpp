/*
 * Turns each physics step's list of touches into Enter, Stay and Exit callbacks. Step compares the
 * touches with the pairs remembered from before, sorts the changes into three lists, and then
 * delivers exits, enters and stays in that order. Forget ends a collider's pairs outside a step.
 * Callbacks can change the pair table, so delivery works from copies and looks pairs up by key
 * again, and the told flags record which sides are owed an Exit.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The pointer is good until the pair is erased, so fetch it again after any callback.
ContactTracker::Pair* ContactTracker::Find(const Key& key) {
    auto it = pairs_.find(key);
    return it != pairs_.end() ? &it->second : nullptr;
}

// Looks at the collider's own object and, if different, its body's object, the same two places
// DeliverSide gathers receivers from.
bool ContactTracker::Listens(const Touch& t, bool sideA, Phase phase) {
    const uint8_t bit = ContactListenerBit(t.trigger, static_cast<int>(phase));
    Collider* self = (sideA ? t.a : t.b).Get();
    if (!self) return false;
    if (self->gameObject().contactListeners() & bit) return true;
    Rigidbody* body = (sideA ? t.bodyA : t.bodyB).Get();
    return body && &body->gameObject() != &self->gameObject() && (body->gameObject().contactListeners() & bit);
}

void ContactTracker::Step(std::vector<Touch> touches) {
    ++step_;
    // The member lists are moved to locals while callbacks run and handed back at the end, which
    // keeps their allocated storage for the next step.
    std::vector<Pair> exits = std::move(exits_);
    std::vector<Key> enters = std::move(enters_), stays = std::move(stays_);
    exits.clear();
    enters.clear();
    stays.clear();

    // A pair found again this step stays, unless it turned from trigger to solid or back: then it
    // ends and a new one begins. Repeats of a pair within the step are merged into the first.
    for (Touch& t : touches) {
        // The key keeps the order given, so a pair must arrive with its sides the same way round
        // each step: (3, 7) and (7, 3) are different keys.
        Key key{t.serialA, t.serialB};
        auto [it, added] = pairs_.try_emplace(key);
        Pair& p = it->second;
        // Points are joined and impulses added; the velocities stay those of the first touch.
        if (!added && p.seen == step_) {
            p.touch.points.insert(p.touch.points.end(), t.points.begin(), t.points.end());
            p.touch.impulseOnA += t.impulseOnA;
            continue;
        }
        if (!added && p.touch.trigger != t.trigger) {
            // The old pair takes its told flags along, so its Exit is of the old kind and reaches
            // the sides that had its Enter.
            exits.push_back(std::move(p));
            p = Pair{};
            added = true;
        }
        p.key = key;
        p.seen = step_;
        // Only the touch is replaced, so the told flags of a continuing pair carry over.
        p.touch = std::move(t);
        if (added) enters.push_back(key);
        else if ((p.toldA && Listens(p.touch, true, Phase::Stay)) || (p.toldB && Listens(p.touch, false, Phase::Stay)))
            stays.push_back(key);
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen == step_) {
            ++it;
            continue;
        }
        // Ended pairs leave the table before the first callback runs, so a Forget called from a
        // callback cannot deliver their exits a second time.
        exits.push_back(std::move(it->second));
        it = pairs_.erase(it);
    }
    // Sorting by serials makes the delivery order independent of the order in which touches were
    // reported.
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(exits.begin(), exits.end(), byKey);
    std::sort(enters.begin(), enters.end());
    std::sort(stays.begin(), stays.end());

    for (Pair& p : exits) {
        if (p.toldA) DeliverSide(p.touch, true, Phase::Exit);
        if (p.toldB) DeliverSide(p.touch, false, Phase::Exit);
    }
    // Callbacks may end pairs (a disabled collider delivers its exits at once): look each one up again.
    for (const Key& key : enters) {
        Pair* p = Find(key);
        if (!p) continue;
        // Set before the callback: if side A's Enter disables a collider, Forget then sends A its
        // Exit, while B, not yet told, hears nothing of the pair.
        p->toldA = true;
        // A copy, because the callback may erase the pair this touch belongs to.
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
        // Side A's callback may have ended the pair, so look it up again before telling side B.
        if ((p = Find(key)) && p->toldB) DeliverSide(t, false, Phase::Stay);
    }
    // Clearing releases the pairs' data and references now rather than at the next step.
    exits.clear();
    exits_ = std::move(exits);
    enters_ = std::move(enters);
    stays_ = std::move(stays);
}

// Pairs are taken out of the table first and delivered afterwards, so callbacks that call Forget
// again do not disturb the loop over it. Without deliverExits they vanish silently.
void ContactTracker::Forget(uint64_t serial, bool deliverExits) {
    std::vector<Pair> gone;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first != serial && it->first.second != serial) {
            ++it;
            continue;
        }
        gone.push_back(std::move(it->second));
        it = pairs_.erase(it);
    }
    if (!deliverExits) return;
    std::sort(gone.begin(), gone.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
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

    // A contact goes only to the scripts that override its callback; an object none of whose
    // scripts does is passed over at once.
    const uint8_t bit = ContactListenerBit(t.trigger, static_cast<int>(phase));
    // Receivers are gathered before any is called, since a callback may add or remove components
    // and upset a loop over them.
    std::vector<Ref<Behaviour>> receivers;
    auto collect = [&receivers, bit](GameObject& o) {
        if (!(o.contactListeners() & bit)) return;
        for (auto& c : o.components()) {
            const ComponentType& type = c->Type();
            if (!type.isBehaviour || !(type.contactListeners & bit)) continue;
            receivers.emplace_back(static_cast<Behaviour*>(c.get()));
        }
    };
    collect(self->gameObject());
    // The comparison keeps scripts from being called twice when body and collider share an object.
    if (selfBody && &selfBody->gameObject() != &self->gameObject()) collect(selfBody->gameObject());
    if (receivers.empty()) return;

    Collision collision;
    if (!t.trigger) {
        collision.collider_ = otherRef;
        collision.rigidbody_ = sideA ? t.bodyB : t.bodyA;
        collision.contacts_ = t.points;
        // Touches are stored as side A sees them, so side B gets normals, velocity and impulse
        // reversed. If A moves at (1, 0, 0) and B rests, B is told (-1, 0, 0).
        if (!sideA)
            for (ContactPoint& p : collision.contacts_) p.normal = -p.normal;
        collision.relativeVelocity_ = sideA ? t.velocityA - t.velocityB : t.velocityB - t.velocityA;
        collision.impulse_ = sideA ? t.impulseOnA : -t.impulseOnA;
    }

    // The columns must follow the order of the Phase values, which index them.
    static const char* const kNames[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                             {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    const char* what = kNames[t.trigger ? 1 : 0][static_cast<int>(phase)];
    for (const Ref<Behaviour>& ref : receivers) {
        Behaviour* b = ref.Get();
        Collider* other = otherRef.Get();
        // Checked anew for each receiver, because an earlier callback may have destroyed or
        // disabled it or the other collider.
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
