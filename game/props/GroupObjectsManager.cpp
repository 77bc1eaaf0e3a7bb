/*
 * Polls the watched references each frame until none is left, then starts one timed routine and
 * sets a flag that ends the polling for good.
 */
#include "game/props/GroupObjectsManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(GroupObjectsManager)

void GroupObjectsManager::Describe(engine::Fields& f) {
    f.Field("objectsToCheck", objectsToCheck);
    f.Field("objectToActivate", objectToActivate);
    f.Field("objectToDeactivate", objectToDeactivate);
    f.Field("activationDuration", activationDuration);
}

void GroupObjectsManager::OnValidate() {
    PropCheck::Require(*this, "objectToActivate", static_cast<bool>(objectToActivate));
    PropCheck::Require(*this, "objectToDeactivate", static_cast<bool>(objectToDeactivate));
}

void GroupObjectsManager::Update() {
    if (eventTriggered_) return;
    // all_of is true for an empty list, so with nothing to watch the event fires on the first
    // update.
    bool allGone = std::all_of(objectsToCheck.begin(), objectsToCheck.end(), [](const auto& o) { return o.IsNull(); });
    if (!allGone) return;
    StartRoutine(ActivarObjetos());
    eventTriggered_ = true;
}

engine::Routine GroupObjectsManager::ActivarObjetos() {
    if (auto* shown = objectToActivate.Get()) shown->SetActive(true);
    if (auto* hidden = objectToDeactivate.Get()) hidden->SetActive(false);
    co_await engine::Seconds(activationDuration);
    // Looked up again because the object may have been destroyed during the wait;
    // objectToDeactivate is not brought back.
    if (auto* shown = objectToActivate.Get()) shown->SetActive(false);
}
