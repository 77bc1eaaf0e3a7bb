#pragma once

#include <concepts>
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

class Component;
struct ComponentType;

// What a guarded call ran, for the one line its failure logs:
//   "timed call Player::RestoreColor on \"Player\"", "Player::Update on \"Player\"",
//   "routine of EnemyKnife on \"Knife\"".
// It keeps only pointers and a handle: naming waits until something fails, so a guard costs next to
// nothing on the way through, and a call that destroyed its own object is still named by its type.
class CallSite {
public:
    // A component's method; `kind` ("timed call", "clip event", "contact") may be empty, and so may
    // `method` (a routine has no name to give). The strings must outlive the guarded call.
    CallSite(std::string_view kind, const Component& component, std::string_view method);
    std::string Describe() const;

private:
    std::string_view kind_;
    const ComponentType* type_;
    Handle component_;
    std::string_view method_;
};

// "AnimatorSystem", "NavigationSystem": a readable name of a C++ type for messages.
std::string ReadableTypeName(const std::type_info& type);

namespace detail {
void ReportFailure(const std::string& site, const char* reason);
inline std::string DescribeSite(const CallSite& site) { return site.Describe(); }
template <class D>
    requires std::invocable<const D&>
std::string DescribeSite(const D& describe) {
    return describe();
}
}  // namespace detail

// Runs `body`. An exception it throws goes no further: it is logged as "<site> failed: <reason>"
// and the caller goes on. `site` is a CallSite or a function giving the name, called only on a
// failure. Returns whether the body ran to its end. Every boundary of the frame (the callbacks, the
// systems' stages, contacts, timed calls, waits, routines, tasks, calls by name) runs through here, so
// exceptions never cross World::Step and every failure line names its owner.
template <class Site, class Body>
bool Guard(const Site& site, Body&& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        detail::ReportFailure(detail::DescribeSite(site), e.what());
    } catch (...) {
        detail::ReportFailure(detail::DescribeSite(site), nullptr);
    }
    return false;
}

}  // namespace engine
