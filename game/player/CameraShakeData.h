#pragma once

#include "engine/data/Fields.h"

namespace DefaultNamespace {

// A shake request: the trauma it sets (a new request replaces the current trauma).
struct CameraShakeData {
    float trauma = 0;

    void Describe(engine::Fields& f) { f.Field("trauma", trauma); }
};

}  // namespace DefaultNamespace
