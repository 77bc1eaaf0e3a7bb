#pragma once

#include <functional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

// The interfaces a service class is found under when it registers with all of them. A class
// declares them once, and its subclasses inherit the list:
//     using ServiceInterfaces = ServiceInterfaceList<IPool<HealthBarEnemyUI>>;
template <class... Interfaces>
struct ServiceInterfaceList {};

// A key of the registry: an abstract type that is not an engine object itself (IPool<T>,
// IFleeTargetSelection...). Concrete classes and components are never keys.
template <class T>
concept ServiceInterface = std::is_polymorphic_v<T> && std::is_abstract_v<T> && !std::is_base_of_v<engine::Object, T>;

// Finds the one object that provides an interface, without a scene reference. Each key holds at most
// one provider and the first registration keeps it until it is removed; a request made before any
// provider exists waits and is answered when one registers. Main thread only.
class ServiceLocator {
public:
    // One registered provider. A provider that is an engine object is held weakly: once destroyed it
    // reads as none, and the next provider to register takes the key.
    struct ServiceEntry {
        void* provider = nullptr;  // already converted to the key's type
        engine::Handle object;     // empty for a provider that is not an engine object
        bool IsLive() const { return provider && (!object || engine::Object::IsAlive(object)); }
    };

    // T an interface: registers `service` under T (the flag is ignored). T a class: with the flag, under
    // every interface of T's ServiceInterfaces list (not under T itself); without it, nothing.
    template <class T>
    static void AddService(T* service, bool registerAllInterfaces) {
        if constexpr (ServiceInterface<T>) {
            RegisterType(typeid(T), MakeEntry<T>(service));
        } else if (registerAllInterfaces) {
            RegisterAll(service, InterfacesOf<T>{});
        }
    }

    // The live provider under key T, or none.
    template <class T>
    static T* GetService() {
        const ServiceEntry* entry = Find(typeid(T));
        return entry ? static_cast<T*>(entry->provider) : nullptr;
    }

    // Answers at once when key T has a live provider; otherwise the request waits, behind any earlier
    // ones for T, until a provider registers. A request never answered stays waiting. With a receiver,
    // the request is dropped unanswered if the receiver has been destroyed by then.
    template <class T>
    static void GetService(std::function<void(T*)> awaitable, const engine::Object* receiver = nullptr) {
        if (const ServiceEntry* entry = Find(typeid(T))) {
            if (awaitable) awaitable(static_cast<T*>(entry->provider));
            return;
        }
        Request request;
        request.answer = [fn = std::move(awaitable)](void* provider) {
            if (fn) fn(static_cast<T*>(provider));
        };
        if (receiver) request.receiver = receiver->handle();
        AddRequest(typeid(T), std::move(request));
    }

    // With the flag: removes the key of every interface in T's ServiceInterfaces list; without it, key T.
    // The stored provider is not compared with `service`: whatever holds the key goes.
    template <class T>
    static void RemoveService([[maybe_unused]] T* service, bool registerAllInterfaces) {
        if (registerAllInterfaces) RemoveAll(InterfacesOf<T>{});
        else RemoveType(typeid(T));
    }

    // The registered providers by key (a read-only view for tools and tests).
    static const std::unordered_map<std::type_index, ServiceEntry>& services();

private:
    struct Request {
        std::function<void(void*)> answer;
        engine::Handle receiver;
    };

    template <class T>
    struct InterfacesOfImpl {
        using type = ServiceInterfaceList<>;
    };
    template <class T>
        requires requires { typename T::ServiceInterfaces; }
    struct InterfacesOfImpl<T> {
        using type = typename T::ServiceInterfaces;
    };
    template <class T>
    using InterfacesOf = typename InterfacesOfImpl<T>::type;

    template <class I>
    static ServiceEntry MakeEntry(I* service) {
        ServiceEntry entry;
        entry.provider = static_cast<void*>(service);
        if (service)
            if (auto* object = dynamic_cast<const engine::Object*>(service)) entry.object = object->handle();
        return entry;
    }
    template <class C, class... I>
    static void RegisterAll(C* service, ServiceInterfaceList<I...>) {
        static_assert((std::is_base_of_v<I, C> && ...), "a class lists only interfaces it implements");
        static_assert((ServiceInterface<I> && ...), "ServiceInterfaces lists interfaces only");
        (RegisterType(typeid(I), MakeEntry<I>(static_cast<I*>(service))), ...);
    }
    template <class... I>
    static void RemoveAll(ServiceInterfaceList<I...>) {
        (RemoveType(typeid(I)), ...);
    }

    static std::unordered_map<std::type_index, ServiceEntry>& Services();
    static std::unordered_map<std::type_index, std::vector<Request>>& Awaitables();
    static void RegisterType(std::type_index type, const ServiceEntry& entry);
    static void RemoveType(std::type_index type);
    static const ServiceEntry* Find(std::type_index type);
    static void AddRequest(std::type_index type, Request request);
};
