/*
 * Reduces a world to one 64-bit number by walking its roots in order and each hierarchy depth
 * first, so sibling order counts as well as the values.
 */
#include "engine/core/StateHasher.h"

#include "engine/core/World.h"

namespace engine {

namespace {
void HashObject(const GameObject& o, StateHasher& h) {
    h.Add(std::string_view(o.name()));
    h.Add(o.activeSelf());
    h.Add(o.transform().position());
    h.Add(o.transform().rotation());
    for (auto& c : o.components()) c->HashState(h);
    for (Transform* child : o.transform().children()) HashObject(child->gameObject(), h);
}
}  // namespace

uint64_t StateHasher::HashWorld(const World& world) {
    StateHasher h;
    for (GameObject* root : world.roots()) HashObject(*root, h);
    return h.value();
}

}  // namespace engine
