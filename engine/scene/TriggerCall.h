#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/MethodCall.h"

namespace engine {

// A trigger relay: when a collider whose object (or whose rigid body's object) carries `tag` enters
// the trigger on this object, it runs its calls by name (the end of a level calling its ending).
// An empty tag lets anything in. With "once" it fires the first time only.
//
// Authored fields: "tag" (default "Player"), "once" (default true), "onEnterCalls" (MethodCall list).
class TriggerCall : public Behaviour {
    PB_COMPONENT(TriggerCall)
public:
    std::string tag = "Player";
    bool once = true;
    std::vector<MethodCall> onEnterCalls;

    void Describe(Fields& f) override;
    void OnTriggerEnter(Collider& other) override;
    bool fired() const { return fired_; }

private:
    bool fired_ = false;
};

}  // namespace engine
