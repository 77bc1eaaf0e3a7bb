/*
 * Deals once with each non-kinematic watched body found below the depth limit. Watch and Unwatch
 * keep the list; OnFixedStep first collects the fallen, then leaves each to its object's handler
 * or destroys the object, with one warning either way. A body stays in handled_ while its
 * reference is live, so later steps pass it over.
 */
#include "engine/physics/FallLimit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void FallLimit::Watch(Rigidbody& body) {
    Ref<Rigidbody> ref(&body);
    if (std::find(bodies_.begin(), bodies_.end(), ref) == bodies_.end()) bodies_.push_back(ref);
}

// Also drops dead references, which OnFixedStep merely skips.
void FallLimit::Unwatch(Rigidbody& body) {
    std::erase_if(bodies_, [&](const Ref<Rigidbody>& r) { return !r || r.Get() == &body; });
}

void FallLimit::OnFixedStep(float) {
    std::erase_if(handled_, [](const Ref<Rigidbody>& r) { return !r; });
    // Collected first, so a handler or Destroy that leads to Unwatch can't change bodies_ during
    // the walk over it.
    std::vector<Rigidbody*> fallen;
    for (const auto& ref : bodies_) {
        Rigidbody* b = ref.Get();
        if (!b || b->isKinematic()) continue;
        if (!(b->transform().position().y < depth_)) continue;  // a NaN height has left the world too
        if (std::find(handled_.begin(), handled_.end(), ref) != handled_.end()) continue;
        fallen.push_back(b);
    }
    for (Rigidbody* b : fallen) {
        Ref<Rigidbody> ref(b);
        GameObject& o = b->gameObject();
        const Vector3 p = o.transform().position();
        // Built before the handler runs, so the log gives the place of the fall even if the
        // handler moves the object.
        const std::string where = "'" + o.name() + "' fell below the world's depth limit of " + Format::F0(depth_) +
                                  " m (at " + Format::Fixed(p.x, 1) + ", " + Format::Fixed(p.y, 1) + ", " +
                                  Format::Fixed(p.z, 1) + "): ";
        handled_.push_back(ref);  // told once, even while a removal waits for the end of the frame
        if (auto* handler = o.GetComponent<FallOutOfWorldHandler>()) {
            const std::string what = handler->OnFellOutOfWorld();
            Log::Warning("FallLimit: " + where + what);
            continue;
        }
        Log::Warning("FallLimit: " + where + "removed it");
        world_.Destroy(&o);
    }
}

}  // namespace engine
