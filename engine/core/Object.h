#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A weak identity: slot + generation in the process-wide object table. Index 0 is "none".
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

// Base of everything a Ref can point at: game objects, components and data assets.
// An object is live from construction until its destructor runs (deferred destruction keeps it
// live until the end of the frame).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    static bool IsAlive(Handle h);
    static Object* Resolve(Handle h);
    static size_t LiveCount();

protected:
    std::string name_;

private:
    Handle handle_;
};

}  // namespace engine
