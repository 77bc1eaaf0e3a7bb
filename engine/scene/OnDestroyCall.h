#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

// A destroy relay: when its object is destroyed during play, it calls `method` by name on
// `target`, passing its own object when asked (a squad member reporting its death). It stays
// quiet when its scene unloads and for an object that never woke. The load refuses a method that
// takes anything but what the relay passes.
class OnDestroyCall : public Behaviour {
    PB_COMPONENT(OnDestroyCall)
public:
    Ref<Object> target;
    std::string method;
    bool passOwnObject = false;

    void Describe(Fields& f) override;
    void OnValidate() override;
    void OnDestroy() override;
};

}  // namespace engine
