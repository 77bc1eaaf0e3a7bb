/*
 * Names guarded calls and logs their failures. A CallSite holds only views, a type pointer and a
 * handle, and Describe turns them into text on demand.
 */
#include "engine/core/Guard.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

CallSite::CallSite(std::string_view kind, const Component& component, std::string_view method)
    : kind_(kind), type_(&component.Type()), component_(component.handle()), method_(method) {}

std::string CallSite::Describe() const {
    std::string out(kind_);
    if (!method_.empty()) {
        if (!out.empty()) out += ' ';
        out += type_->name + "::" + std::string(method_);
    } else {
        out += (out.empty() ? "" : " of ") + type_->name;
    }
    // The call may have destroyed its component, so the handle is resolved again; the type name
    // above does not depend on it.
    auto* c = dynamic_cast<Component*>(Object::Resolve(component_));
    out += c ? " on \"" + c->gameObject().name() + "\"" : std::string(" on an object destroyed meanwhile");
    return out;
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The buffer comes from malloc, hence the free below. On failure the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Only a leading namespace goes: engine::Ref<engine::Object> becomes Ref<engine::Object>.
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return name;
}

void detail::ReportFailure(const std::string& site, const char* reason) {
    Log::Error(site + " failed" + (reason ? std::string(": ") + reason : std::string()));
}

}  // namespace engine
