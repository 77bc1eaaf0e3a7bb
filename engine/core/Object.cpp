/*
 * Gives every Object a slot in one process-wide table, so a Handle can be checked after its object
 * is gone. Construction takes a freed slot or appends one; destruction empties it and raises its
 * generation.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
    std::vector<uint32_t> free;
    size_t live = 0;
};
ObjectTable& Table() {
    static ObjectTable table;
    return table;
}
}  // namespace

Object::Object() {
    auto& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    auto& t = Table();
    auto& slot = t.slots[handle_.index];
    slot.object = nullptr;
    ++slot.generation;  // every Ref to this object now reads as none
    t.free.push_back(handle_.index);
    --t.live;
}

// A reused slot does not revive old handles: if {5, 1} dies, the next object there is {5, 2}, and
// {5, 1} fails the generation test.
bool Object::IsAlive(Handle h) {
    auto& t = Table();
    return h.index != 0 && h.index < t.slots.size() && t.slots[h.index].generation == h.generation &&
           t.slots[h.index].object != nullptr;
}

Object* Object::Resolve(Handle h) { return IsAlive(h) ? Table().slots[h.index].object : nullptr; }

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
