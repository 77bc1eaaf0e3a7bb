#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/data/Fields.h"

namespace engine {

class Component;
class GameObject;

// The methods a component type offers by name (its Describe's f.Method entries), collected once
// per type: buttons, sliders, clip events and destroy relays all call through it. Besides its
// scripts' methods every object offers its own (SetActive), kept in one table of their own.
class MethodTable {
public:
    struct Entry {
        std::string name;
        MethodBinding binding;
    };

    static const MethodTable& For(Component& component);
    // What every game object offers by name, whatever its scripts: SetActive(bool).
    static const MethodTable& ForObject();
    // The first declaration of `name`, or null.
    const MethodBinding* Find(std::string_view name) const;
    // The name under which the member function of class `memberOf` whose pointer has these bytes is
    // declared (a method without an argument), or empty.
    std::string_view NameOf(std::type_index memberOf, const std::array<unsigned char, 16>& member) const;
    const std::vector<Entry>& methods() const { return methods_; }

private:
    std::vector<Entry> methods_;
};

// Calls `method` on `object` itself when it is one of the object's own (SetActive), else on every
// component of it that declares the method, in component order. Returns how many calls ran.
// Each call is guarded: one that throws is logged as "<kind> Hud::Show on \"Canvas\" failed: ..."
// (`kind` says what called: "call", "clip event") and the rest still run.
int InvokeByName(GameObject& object, std::string_view method, const MethodArg& arg = {}, std::string_view kind = "call");
// On that one component; a method it does not declare but every object offers acts on its object.
int InvokeByName(Component& component, std::string_view method, const MethodArg& arg = {},
                 std::string_view kind = "call");
// A game object or a component, as above.
int InvokeByName(Object& target, std::string_view method, const MethodArg& arg = {}, std::string_view kind = "call");

// What `method` takes on `target`, one entry per declaration that a call would reach (none:
// nothing there declares it).
std::vector<MethodBinding::ArgKind> MethodArgKinds(Object& target, std::string_view method);

// `arg` as a method taking `kind` wants it (an integer feeds a number), or nothing when it does not
// fit (a string for a number, an argument for a method that takes none).
std::optional<MethodArg> FitArg(const MethodArg& arg, MethodBinding::ArgKind kind);
// "a boolean", "a number", "no argument" ... for messages.
const char* ArgKindName(MethodBinding::ArgKind kind);
// "a boolean true", "a string \"x\"", "no argument" ... for messages.
std::string DescribeArg(const MethodArg& arg);

}  // namespace engine
