#include "engine/core/BehaviourList.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

namespace {
int OrderOf(const Behaviour* b) { return b->Type().executionOrder; }
}  // namespace

void BehaviourList::Join(Behaviour* b) {
    if (b->listIndex_[list_] >= 0 || b->listPending_[list_]) return;
    b->listPending_[list_] = true;
    pending_.push_back(b);
}

void BehaviourList::Leave(Behaviour* b) {
    if (b->listPending_[list_]) {
        std::erase(pending_, b);
        b->listPending_[list_] = false;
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
    for (Behaviour* b : pending_) b->listPending_[list_] = false;
    pending_.clear();
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->listIndex_[list_] = static_cast<int>(i);
}

void BehaviourList::Clear() {
    for (Behaviour* b : items_)
        if (b) b->listIndex_[list_] = -1;
    for (Behaviour* b : pending_) b->listPending_[list_] = false;
    items_.clear();
    pending_.clear();
    dirty_ = false;
}

}  // namespace engine
