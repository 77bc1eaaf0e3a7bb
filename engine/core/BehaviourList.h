#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/FrameList.h"

namespace engine {

class Behaviour;

// One per-frame callback list (Update, FixedUpdate or LateUpdate): contiguous, ordered by start-up
// priority then by joining order. Joins wait until the next frame begins; leaving clears the slot
// at once and the list is compacted at the end of the frame.
class BehaviourList {
public:
    explicit BehaviourList(FrameList list) : list_(list) {}

    void Join(Behaviour* b);
    void Leave(Behaviour* b);
    void MergePending();  // at the start of a frame
    void Compact();       // at the end of a frame

    size_t size() const { return items_.size(); }
    Behaviour* at(size_t i) const { return items_[i]; }
    void Clear();

private:
    FrameList list_;
    std::vector<Behaviour*> items_;
    std::vector<Behaviour*> pending_;
    bool dirty_ = false;
};

}  // namespace engine
