#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// The world's components by class, so that finding the components of a type costs what it finds
// instead of a walk over every object.
//
// Components are kept in one bucket per concrete class (the class they were made as). A look-up
// names a type T, which may be a base class or an interface; the first look-up for T decides, by a
// cast of one member of each bucket, which buckets hold T's, and a bucket that appears later is
// decided when it does. Casting one member stands for the whole bucket because whether a cast
// succeeds depends on the concrete class only. An empty bucket is decided once it has a member.
//
// The index holds every component that exists, active or not, born or still in a creation batch;
// the world filters by activity. Main thread only.
class ComponentIndex {
public:
    // Whether a component is a T (a dynamic cast), one function per looked-up type.
    using IsA = bool (*)(const Component&);
    template <class T>
    static bool Is(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }

    ComponentIndex() = default;
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    // Called while the component is whole: after it is made, before its destructor runs.
    void Add(Component& component);
    void Remove(Component& component);

    // Appends every component that is a `type` (as `isA` tells), in no particular order.
    void Collect(std::type_index type, IsA isA, std::vector<Component*>& out) const;
    size_t size() const { return size_; }

private:
    struct Query;
    struct Bucket {
        std::vector<Component*> members;
        mutable std::vector<Query*> undecided;  // look-ups made while the bucket was empty
    };
    struct Query {
        IsA isA = nullptr;
        std::vector<const Bucket*> buckets;  // the buckets that hold T's
    };
    Query& QueryFor(std::type_index type, IsA isA) const;

    std::unordered_map<std::type_index, std::unique_ptr<Bucket>> buckets_;
    // Grown by look-ups, which are const to their callers.
    mutable std::unordered_map<std::type_index, std::unique_ptr<Query>> queries_;
    size_t size_ = 0;
};

}  // namespace engine
