/*
 * Groups components into buckets by concrete class and remembers, for each looked-up type, which
 * buckets match. The two are kept in step from both sides: a new query tests the existing buckets,
 * and a new bucket is tested against the existing queries. Collect then copies the members of the
 * matching buckets without casting them again.
 */
#include "engine/core/ComponentIndex.h"

#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

void ComponentIndex::Add(Component& component) {
    if (component.indexSlot_ != Component::kNotIndexed) return;
    auto& slot = buckets_[std::type_index(typeid(component))];
    const bool fresh = !slot;
    if (fresh) slot = std::make_unique<Bucket>();
    Bucket& bucket = *slot;
    component.indexSlot_ = bucket.members.size();
    bucket.members.push_back(&component);
    ++size_;
    if (fresh) {
        for (auto& [type, query] : queries_)
            if (query->isA(component)) query->buckets.push_back(&bucket);
    } else if (!bucket.undecided.empty()) {
        for (Query* query : bucket.undecided)
            if (query->isA(component)) query->buckets.push_back(&bucket);
        bucket.undecided.clear();
    }
}

void ComponentIndex::Remove(Component& component) {
    if (component.indexSlot_ == Component::kNotIndexed) return;
    // typeid names the class the component was made as only until its destructor starts; after
    // that it would lead to a different bucket.
    auto it = buckets_.find(std::type_index(typeid(component)));
    if (it == buckets_.end()) return;
    auto& members = it->second->members;
    const size_t slot = component.indexSlot_;
    if (slot >= members.size() || members[slot] != &component) return;
    // The last member fills the gap: removing b from {a, b, c} leaves {a, c}, with c's slot now 1.
    // If the removed component is itself the last, it is assigned to itself, so its own slot may
    // be reset only after these lines.
    members[slot] = members.back();
    members[slot]->indexSlot_ = slot;
    members.pop_back();
    component.indexSlot_ = Component::kNotIndexed;
    --size_;
}

ComponentIndex::Query& ComponentIndex::QueryFor(std::type_index type, IsA isA) const {
    auto& slot = queries_[type];
    if (slot) return *slot;
    slot = std::make_unique<Query>();
    slot->isA = isA;
    for (auto& [concrete, bucket] : buckets_) {
        if (bucket->members.empty()) bucket->undecided.push_back(slot.get());
        else if (isA(*bucket->members.front())) slot->buckets.push_back(bucket.get());
    }
    return *slot;
}

void ComponentIndex::Collect(std::type_index type, IsA isA, std::vector<Component*>& out) const {
    for (const Bucket* bucket : QueryFor(type, isA).buckets)
        out.insert(out.end(), bucket->members.begin(), bucket->members.end());
}

}  // namespace engine
