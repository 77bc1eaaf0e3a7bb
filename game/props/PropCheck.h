#pragma once

#include <cstddef>

#include "engine/core/Component.h"

// The load-time report of a prop whose authored references are missing: one error line naming
// the component, its object and the field. The prop then leaves out the step that needs it.
class PropCheck {
public:
    // Logs when `ok` is false; returns `ok`.
    static bool Require(const engine::Component& component, const char* field, bool ok,
                        const char* problem = "is not set");
    // A list of references that must not be empty; entries that are not set are reported too
    // (the prop passes over them). Returns whether the list has entries.
    template <class List>
    static bool RequireList(const engine::Component& component, const char* field, const List& list) {
        if (list.empty()) return Require(component, field, false, "is empty");
        for (const auto& item : list)
            if (!item) {
                Require(component, field, false, "has entries that are not set");
                break;
            }
        return true;
    }
};
