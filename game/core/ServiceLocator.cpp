#include "game/core/ServiceLocator.h"

#include <utility>

// Both tables live for the whole run; they are made on first use, so no start-up order matters.
std::unordered_map<std::type_index, ServiceLocator::ServiceEntry>& ServiceLocator::Services() {
    static std::unordered_map<std::type_index, ServiceEntry> table = [] {
        std::unordered_map<std::type_index, ServiceEntry> t;
        t.reserve(5);
        return t;
    }();
    return table;
}

std::unordered_map<std::type_index, std::vector<ServiceLocator::Request>>& ServiceLocator::Awaitables() {
    static std::unordered_map<std::type_index, std::vector<Request>> table;
    return table;
}

const std::unordered_map<std::type_index, ServiceLocator::ServiceEntry>& ServiceLocator::services() {
    return Services();
}

void ServiceLocator::RegisterType(std::type_index type, const ServiceEntry& entry) {
    auto& waiting = Awaitables();
    if (auto it = waiting.find(type); it != waiting.end()) {
        // Taken out before answering: an answer may make new requests or register other services.
        std::vector<Request> requests = std::move(it->second);
        waiting.erase(it);
        for (Request& request : requests)
            if (!request.receiver || engine::Object::IsAlive(request.receiver)) request.answer(entry.provider);
    }
    auto& table = Services();
    auto it = table.find(type);
    if (it == table.end()) table.emplace(type, entry);
    else if (!it->second.IsLive()) it->second = entry;  // a destroyed provider no longer holds its key
}

void ServiceLocator::RemoveType(std::type_index type) { Services().erase(type); }

const ServiceLocator::ServiceEntry* ServiceLocator::Find(std::type_index type) {
    auto& table = Services();
    auto it = table.find(type);
    if (it == table.end()) return nullptr;
    if (!it->second.IsLive()) {
        table.erase(it);
        return nullptr;
    }
    return &it->second;
}

void ServiceLocator::AddRequest(std::type_index type, Request request) {
    // Requests of receivers destroyed while they waited would never be answered: they go, so a key
    // that no one ever provides does not gather one request per receiver that ever asked.
    auto& waiting = Awaitables()[type];
    std::erase_if(waiting, [](const Request& r) { return r.receiver && !engine::Object::IsAlive(r.receiver); });
    waiting.push_back(std::move(request));
}
