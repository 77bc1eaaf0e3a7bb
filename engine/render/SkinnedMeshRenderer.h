#pragma once

#include "engine/core/ComponentType.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh bent by a skeleton (characters) with its material (see Renderer).
class SkinnedMeshRenderer : public Renderer {
    PB_COMPONENT(SkinnedMeshRenderer)
};

}  // namespace engine
