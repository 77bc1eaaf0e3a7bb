#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A stack of kept objects handed out again instead of being made anew. The owner says how an object
// is made, what happens when one is handed out, given back and discarded; the pool keeps at most
// `maxSize` given-back objects and passes the rest to the discard callback. Handed-out objects are
// not tracked: there is no limit on how many are out at once. T is a handle-like value (a pointer,
// a Ref).
//
// With the collection check on, giving back an object that is already kept is refused (and logged
// by no one: Release returns false); with it off, nothing is looked up and a double give-back keeps
// the object twice.
template <class T>
class ObjectPool {
public:
    struct Callbacks {
        std::function<T()> make;
        std::function<void(T&)> onTake;
        std::function<void(T&)> onGiveBack;
        std::function<void(T&)> onDiscard;
    };

    static constexpr int kDefaultCapacity = 10;
    static constexpr int kDefaultMaxSize = 10000;

    explicit ObjectPool(Callbacks callbacks, bool collectionCheck = true, int defaultCapacity = kDefaultCapacity,
                        int maxSize = kDefaultMaxSize)
        : callbacks_(std::move(callbacks)),
          collectionCheck_(collectionCheck),
          maxSize_(std::max(1, maxSize)) {
        kept_.reserve(static_cast<size_t>(std::clamp(defaultCapacity, 0, maxSize_)));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() = default;  // kept objects are not discarded here: call Clear while they can be

    // A kept object (the one given back last) if there is one, else a new one; then the on-take call.
    T Take() {
        T object{};
        if (!kept_.empty()) {
            object = std::move(kept_.back());
            kept_.pop_back();
        } else {
            if (callbacks_.make) object = callbacks_.make();
            ++countAll_;
        }
        if (callbacks_.onTake) callbacks_.onTake(object);
        return object;
    }

    // The give-back call, then the object is kept, or discarded when maxSize objects are kept already.
    bool Release(T object) {
        if (collectionCheck_ && std::find(kept_.begin(), kept_.end(), object) != kept_.end()) return false;
        if (callbacks_.onGiveBack) callbacks_.onGiveBack(object);
        if (static_cast<int>(kept_.size()) < maxSize_) {
            kept_.push_back(std::move(object));
        } else {
            --countAll_;
            if (callbacks_.onDiscard) callbacks_.onDiscard(object);
        }
        return true;
    }

    // Discards every kept object; objects handed out are left to their users.
    void Clear() {
        std::vector<T> kept;
        kept.swap(kept_);
        countAll_ -= static_cast<int>(kept.size());
        if (callbacks_.onDiscard)
            for (T& object : kept) callbacks_.onDiscard(object);
    }

    int CountInactive() const { return static_cast<int>(kept_.size()); }
    // Objects made and not yet discarded, kept or out.
    int CountAll() const { return countAll_; }
    int CountActive() const { return countAll_ - CountInactive(); }
    int maxSize() const { return maxSize_; }
    // Room reserved for kept objects.
    size_t capacity() const { return kept_.capacity(); }

private:
    Callbacks callbacks_;
    bool collectionCheck_;
    int maxSize_;
    int countAll_ = 0;
    std::vector<T> kept_;
};

}  // namespace engine
