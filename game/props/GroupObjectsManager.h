#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

// Watches a group of objects; once every one of them is destroyed (an unset entry counts as
// destroyed, a merely hidden one does not), shows one object for activationDuration seconds and
// hides another for good. Fires once per lifetime.
class GroupObjectsManager : public engine::Behaviour {
    PB_COMPONENT(GroupObjectsManager)
public:
    std::vector<engine::Ref<engine::GameObject>> objectsToCheck;
    engine::Ref<engine::GameObject> objectToActivate;
    engine::Ref<engine::GameObject> objectToDeactivate;
    float activationDuration = 5;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Update() override;

    bool eventTriggered() const { return eventTriggered_; }

private:
    engine::Routine ActivarObjetos();

    bool eventTriggered_ = false;
};
