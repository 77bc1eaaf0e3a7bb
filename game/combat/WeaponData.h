#pragma once

#include "game/core/TaskCancellationSource.h"
#include "game/player/ColliderRay.h"

namespace engine {
class Fields;
}

namespace DefaultNamespace {

// Authored inline in each weapon: the scan's sweep and the source that ends the scan.
struct WeaponData {
    Core::TaskCancellationSource cancellationSource;
    ColliderRay colliderRay;


    void Describe(engine::Fields& f);
};

}  // namespace DefaultNamespace
