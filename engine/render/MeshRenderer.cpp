/*
 * Registers MeshRenderer as a component; its drawing settings come from Renderer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistration.h"

namespace engine {

PB_REGISTER_COMPONENT(MeshRenderer)

}  // namespace engine
