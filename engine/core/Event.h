#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast event. Handlers run in the order they were added. A handler bound to a receiver and
// one of its methods is identified by that pair, so removing the same pair removes it (the latest
// such handler, when it was added twice). Lambdas are added under a key. Raising works on a
// snapshot, so handlers may add or remove handlers meanwhile. A handler whose receiver is an engine
// object holds it weakly: once the receiver is destroyed, the handler is skipped and dropped.
template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& o) : handlers_(o.handlers_) {}
    Event& operator=(const Event& o) {
        handlers_ = o.handlers_;
        return *this;
    }

    template <class T>
    void Add(T* receiver, void (T::*method)(Args...)) {
        Handler h;
        h.key = MethodKey(receiver, method);
        h.fn = [receiver, method](Args... args) { (receiver->*method)(args...); };
        if constexpr (std::is_base_of_v<Object, T>) h.receiver = receiver->handle();
        else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* o = dynamic_cast<Object*>(receiver)) h.receiver = o->handle();
        }
        Mutate([&](std::vector<Handler>& list) { list.push_back(std::move(h)); });
    }
    template <class T>
    void Remove(T* receiver, void (T::*method)(Args...)) {
        RemoveKey(MethodKey(receiver, method));
    }

    // A lambda under a key; an optional receiver makes it weak like a bound method.
    void Add(const std::string& key, Function fn, const Object* receiver = nullptr) {
        Handler h;
        h.key = Key{typeid(std::string), {}, key, nullptr};
        h.fn = std::move(fn);
        if (receiver) h.receiver = receiver->handle();
        Mutate([&](std::vector<Handler>& list) { list.push_back(std::move(h)); });
    }
    void Remove(const std::string& key) { RemoveKey(Key{typeid(std::string), {}, key, nullptr}); }

    void Clear() { handlers_.reset(); }
    size_t Count() const { return handlers_ ? handlers_->size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) {
        if (!handlers_) return;
        std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        // A handler may destroy the event's owner (and the event with it).
        std::weak_ptr<int> alive = alive_;
        bool sawDead = false;
        for (const Handler& h : *snapshot) {
            if (h.receiver && !Object::IsAlive(h.receiver)) {
                sawDead = true;
                continue;
            }
            h.fn(args...);
            if (alive.expired()) return;
        }
        if (sawDead && !alive.expired()) {
            Mutate([](std::vector<Handler>& list) {
                std::erase_if(list, [](const Handler& h) { return h.receiver && !Object::IsAlive(h.receiver); });
            });
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Key {
        std::type_index type = typeid(void);
        std::array<unsigned char, 16> method{};
        std::string name;
        const void* receiver = nullptr;
        bool operator==(const Key&) const = default;
    };
    struct Handler {
        Key key;
        Function fn;
        Handle receiver;
    };

    template <class T, class M>
    static Key MethodKey(T* receiver, M method) {
        static_assert(sizeof(M) <= 16);
        Key k;
        k.type = typeid(T);
        std::memcpy(k.method.data(), &method, sizeof(M));
        k.receiver = static_cast<const void*>(receiver);
        return k;
    }

    void RemoveKey(const Key& key) {
        if (!handlers_) return;
        Mutate([&](std::vector<Handler>& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->key == key) {
                    list.erase(std::next(it).base());
                    return;
                }
            }
        });
    }

    template <class F>
    void Mutate(F&& f) {
        auto copy = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_)
                              : std::make_shared<std::vector<Handler>>();
        f(*copy);
        handlers_ = std::move(copy);
    }

    std::shared_ptr<const std::vector<Handler>> handlers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
