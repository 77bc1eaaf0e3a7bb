#pragma once

#include "engine/core/ComponentType.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a static mesh with its material (see Renderer).
class MeshRenderer : public Renderer {
    PB_COMPONENT(MeshRenderer)
};

}  // namespace engine
