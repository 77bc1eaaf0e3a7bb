/*
 * Registers SkinnedMeshRenderer as a component type beside its base, Renderer.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/ComponentRegistration.h"

namespace engine {

PB_REGISTER_COMPONENT(SkinnedMeshRenderer)

}  // namespace engine
