/*
 * Joins the component's type, object and field names into one error line; the problem text reads
 * on straight after the field name.
 */
#include "game/props/PropCheck.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

bool PropCheck::Require(const engine::Component& component, const char* field, bool ok, const char* problem) {
    if (!ok)
        engine::Log::Error(std::string(component.Type().name) + " on '" + component.gameObject().name() + "': field '" +
                           field + "' " + problem + "; that step does nothing");
    return ok;
}
