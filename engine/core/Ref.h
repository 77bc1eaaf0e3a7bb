#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to an object, component or asset. It reads as null once the target has been
// destroyed, so a destroyed object "counts as none" everywhere. T may be an interface.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (!p) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            handle_ = p->handle();
        } else {
            auto* o = dynamic_cast<Object*>(p);
            handle_ = o ? o->handle() : Handle{};
            if (!o) ptr_ = nullptr;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Get()), handle_(ptr_ ? other.handle() : Handle{}) {}

    T* Get() const { return ptr_ && Object::IsAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    Handle handle() const { return handle_; }
    void Reset() {
        ptr_ = nullptr;
        handle_ = {};
    }

    // Two refs are equal when they name the same target; two dead or empty refs are equal too.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    Handle handle_;
};

// A Ref to U viewed as a T (dynamic_cast); none when the target is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace engine
