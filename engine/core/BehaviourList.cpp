/*
 * Keeps the members of one per-frame callback and the joins still waiting, while each behaviour
 * stores its own position in both arrays. Join only queues, MergePending sorts the queue into the
 * members, and Leave nulls the slot found through the stored position. Between a Leave and the
 * next Compact the members can hold nulls, so a walk over at() has to check for them.
 */
#include "engine/core/BehaviourList.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

namespace {
int OrderOf(const Behaviour* b) { return b->Type().executionOrder; }
}  // namespace

void BehaviourList::Join(Behaviour* b) {
    if (b->listIndex_[list_] >= 0 || b->listPending_[list_] >= 0) return;
    b->listPending_[list_] = static_cast<int>(pending_.size());
    pending_.push_back(b);
}

void BehaviourList::Leave(Behaviour* b) {
    // Clearing the slot keeps leaving constant-time, so tearing down a scene that never ran a frame
    // stays linear in its size.
    if (b->listPending_[list_] >= 0) {
        pending_[b->listPending_[list_]] = nullptr;
        b->listPending_[list_] = -1;
    }
    if (b->listIndex_[list_] >= 0) {
        items_[b->listIndex_[list_]] = nullptr;
        b->listIndex_[list_] = -1;
        dirty_ = true;
    }
}

void BehaviourList::Compact() {
    if (!dirty_) return;
    std::erase(items_, nullptr);
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->listIndex_[list_] = static_cast<int>(i);
    dirty_ = false;
}

void BehaviourList::MergePending() {
    // The sort and merge read the priority of each element they compare, so nulls must be gone
    // from both arrays first; Compact does the same for the members.
    std::erase(pending_, nullptr);
    if (pending_.empty()) return;
    Compact();
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Behaviour* a, const Behaviour* b) { return OrderOf(a) < OrderOf(b); });
    std::vector<Behaviour*> merged;
    merged.reserve(items_.size() + pending_.size());
    // Earlier members go first among equal priorities.
    std::merge(items_.begin(), items_.end(), pending_.begin(), pending_.end(), std::back_inserter(merged),
               [](const Behaviour* a, const Behaviour* b) { return OrderOf(a) < OrderOf(b); });
    items_.swap(merged);
    for (Behaviour* b : pending_) b->listPending_[list_] = -1;
    pending_.clear();
    // A merge can shift earlier members: priorities {-50, 0} joined by {-50} become {-50, -50, 0},
    // moving the last from slot 1 to 2. A stale index would make Leave clear another behaviour's
    // slot.
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->listIndex_[list_] = static_cast<int>(i);
}

void BehaviourList::Clear() {
    for (Behaviour* b : items_)
        if (b) b->listIndex_[list_] = -1;
    for (Behaviour* b : pending_)
        if (b) b->listPending_[list_] = -1;
    items_.clear();
    pending_.clear();
    dirty_ = false;
}

}  // namespace engine
