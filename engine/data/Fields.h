/*
 * Lets a class list its fields once, in Describe, and derives loading, dumping and copying from
 * that list. Fields::Field picks a FieldCodec from the member's static type and hands the visitor
 * an untyped address with a table of operations; the visitor chooses which operation to run.
 * Codecs for lists, arrays and records call the codecs of their parts, passing the context down,
 * and the context resolves what JSON can only name, such as references and assets. Values that do
 * not fit leave as FieldError. Methods take a similar route: Fields::Method wraps a member
 * function so that it can be called with a variant argument.
 */
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/data/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine {

using Json = nlohmann::json;

class Asset;
class TemplateFile;
class LoadContext;
class SaveContext;
class CopyContext;

// A field whose JSON value does not fit; the loader adds the file, object and field names.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the field description needs of each field type: read it from a data file, write it for a
// dump, copy it for Instantiate (remapping references that point inside the copied hierarchy).
struct FieldOps {
    std::string (*kind)();
    // `field` must point to the exact type the table was made for, since the cast back from void*
    // is unchecked.
    void (*read)(void* field, const Json& value, LoadContext& ctx);
    Json (*write)(const void* field, SaveContext& ctx);
    // Source and target may be the same address: RemapRecord uses this to fix references in place.
    void (*copy)(const void* source, void* target, CopyContext& ctx);
};

// The argument of a method called by name (a button binding, an animation event, a destroy relay
// that passes its own object).
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

// A member function with its class and parameter type erased. `arg` says what kind of argument it
// takes; `call` checks the target's class and converts the argument each time it runs.
struct MethodBinding {
    enum class ArgKind { None, Bool, Int, Float, String, Object };
    ArgKind arg = ArgKind::None;
    std::function<void(Object& target, const MethodArg& arg)> call;
    // The member function a binding without an argument calls (its class and the pointer's bytes),
    // so that a timed call of the same method can be named in a failure line.
    const std::type_info* memberOf = nullptr;
    // Starts as zeros, so when a member pointer is shorter than 16 bytes the rest stays zero and
    // equal pointers can be compared over the whole array.
    std::array<unsigned char, 16> member{};
};

// The visitor that a class's Describe walks: the loader, Instantiate, the dump and validation
// all implement it.
class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    void Field(const char* name, T& value);

    template <class C>
    void Method(const char* name, void (C::*method)()) {
        // The size of a member pointer depends on the compiler and the class; a larger one stops
        // the build here instead of overrunning `member` in the memcpy.
        static_assert(sizeof(method) <= 16);
        MethodBinding b;
        b.call = [method](Object& target, const MethodArg&) {
            // A target of another class is ignored without an error.
            if (auto* c = dynamic_cast<C*>(&target)) (c->*method)();
        };
        b.memberOf = &typeid(C);
        std::memcpy(b.member.data(), &method, sizeof(method));
        OnMethod(name, std::move(b));
    }
    template <class C, class A>
    void Method(const char* name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // remove_cvref_t strips the reference and the outer const, so `const std::string&` counts
        // as std::string. It leaves the const of a pointed-to object, so both pointer forms are
        // listed.
        constexpr bool isObject = std::is_same_v<Arg, GameObject*> || std::is_same_v<Arg, const GameObject*> ||
                                  std::is_same_v<Arg, GameObject> || std::is_same_v<Arg, Ref<GameObject>>;
        static_assert(isObject || std::is_arithmetic_v<Arg> || std::is_enum_v<Arg> || std::is_same_v<Arg, std::string>,
                      "a method called by name takes nothing, a bool, a number, an enum, a string or a game object");
        MethodBinding b;
        // bool has to be tested first because it is an integral type too and would otherwise be
        // marked Int. Enums share Int.
        if constexpr (std::is_same_v<Arg, bool>) b.arg = MethodBinding::ArgKind::Bool;
        else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) b.arg = MethodBinding::ArgKind::Int;
        else if constexpr (std::is_floating_point_v<Arg>) b.arg = MethodBinding::ArgKind::Float;
        else if constexpr (isObject) b.arg = MethodBinding::ArgKind::Object;
        else b.arg = MethodBinding::ArgKind::String;
        // An argument that is missing or of an unsuitable kind does not stop the call: the method
        // gets false, 0, an empty string or a null object. The exception is a method taking
        // GameObject by reference, which is skipped.
        b.call = [method](Object& target, const MethodArg& arg) {
            auto* c = dynamic_cast<C*>(&target);
            if (!c) return;
            if constexpr (std::is_same_v<Arg, bool>) {
                (c->*method)(std::holds_alternative<bool>(arg) ? std::get<bool>(arg) : false);
            } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
                // A float is cut towards zero, so 2.7 arrives as 2; a bool or a string arrives as
                // 0.
                int v = std::holds_alternative<int>(arg) ? std::get<int>(arg)
                        : std::holds_alternative<float>(arg) ? static_cast<int>(std::get<float>(arg)) : 0;
                (c->*method)(static_cast<Arg>(v));
            } else if constexpr (std::is_floating_point_v<Arg>) {
                float v = std::holds_alternative<float>(arg) ? std::get<float>(arg)
                          : std::holds_alternative<int>(arg) ? static_cast<float>(std::get<int>(arg)) : 0.0f;
                (c->*method)(static_cast<Arg>(v));
            } else if constexpr (isObject) {
                // The reference is resolved when the call happens, not when it is bound. Methods
                // taking a pointer or a Ref must therefore accept an empty one.
                GameObject* go = std::holds_alternative<Ref<GameObject>>(arg) ? std::get<Ref<GameObject>>(arg).Get() : nullptr;
                if constexpr (std::is_same_v<Arg, GameObject>) {
                    if (go) (c->*method)(*go);  // a reference parameter cannot take none
                } else if constexpr (std::is_same_v<Arg, Ref<GameObject>>) {
                    (c->*method)(Ref<GameObject>(go));
                } else {
                    (c->*method)(go);
                }
            } else {
                (c->*method)(std::holds_alternative<std::string>(arg) ? std::get<std::string>(arg) : std::string());
            }
        };
        OnMethod(name, std::move(b));
    }

protected:
    // `ops` belongs to the type behind `field`; Field below keeps the two matched.
    virtual void OnField(const char* name, void* field, const FieldOps& ops) = 0;
    // Does nothing by default, so a visitor that only cares about fields need not override it.
    virtual void OnMethod(const char* /*name*/, MethodBinding /*binding*/) {}
};

// ---------------------------------------------------------------- the data layer's side

// Implemented by the scene/template/asset loader.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // {"ref": "id"} or {"ref": "id", "component": "Type"}: the object, or that component of it.
    virtual Object* ResolveReference(const Json& value) = 0;
    // {"asset": "assets/X.json"}: the shared, loaded-once asset.
    virtual std::shared_ptr<Asset> ResolveAsset(const Json& value) = 0;
    // {"template": "templates/X.json"}: the parsed, checked template file. Contexts that cannot
    // name templates keep this default, which refuses.
    virtual std::shared_ptr<const TemplateFile> ResolveTemplate(const Json& value);
};

// Implemented by the dump.
class SaveContext {
public:
    virtual ~SaveContext() = default;
    // The reference codec writes an empty reference as null itself and calls this for set ones.
    virtual Json WriteReference(const Object* target) = 0;
    virtual Json WriteAsset(const Asset* asset) = 0;
};

// Implemented by Instantiate: a reference into the copied hierarchy maps to the copy's object.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    // The reference codec keeps the original target when this returns null or an object of the
    // wrong type.
    virtual Object* Remap(Object* original) = 0;
};

namespace detail {
std::string JsonKindName(const Json& v);  // "a number", "a string" ... for messages
// Codecs rely on this not returning: the code after such a check reads the value as the kind just
// tested.
[[noreturn]] void ThrowExpected(const char* what, const Json& got);
// "Health", "IDamagable": a readable name of a C++ type for messages.
std::string ReadableTypeName(const std::type_info& type);
// Reads a JSON number into a float; false when it is not a number or does not fit a float.
bool ReadFiniteFloat(const Json& v, float& out);
// Keys listed in `reserved` belong to the caller (a component's "type"), not to the record.
void ReadRecord(const std::function<void(Fields&)>& describe, const Json& value, LoadContext& ctx,
                std::initializer_list<const char*> reserved = {"type"});
// Writes every described field, including those still at their defaults, and adds no "type" key of
// its own.
Json WriteRecord(const std::function<void(Fields&)>& describe, SaveContext& ctx);
void RemapRecord(const std::function<void(Fields&)>& describe, CopyContext& ctx);

// Describe is tested on a non-const object, because a reading visitor writes through the
// references it receives.
template <class T>
concept Described = requires(T& t, Fields& f) { t.Describe(f); };
}  // namespace detail

// Has no body, so a field of an unsupported type fails to compile. The second parameter is the
// slot for enable_if, and no two specialisations may match the same type.
template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::string Kind() { return "a boolean"; }
    static void Read(bool& f, const Json& v, LoadContext&) {
        if (v.is_boolean()) f = v.get<bool>();
        else if (v.is_number_integer()) f = v.get<int64_t>() != 0;
        else detail::ThrowExpected("a boolean", v);
    }
    static Json Write(const bool& f, SaveContext&) { return f; }
    static void Copy(const bool& s, bool& t, CopyContext&) { t = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Kind() { return "an integer"; }
    static void Read(T& f, const Json& v, LoadContext&) {
        using Limits = std::numeric_limits<T>;
        bool fits = false;
        // Tested first because is_number_integer is also true for unsigned values, and reading
        // 18446744073709551615 as int64_t would wrap to -1.
        if (v.is_number_unsigned()) {
            uint64_t u = v.get<uint64_t>();
            fits = u <= static_cast<uint64_t>(Limits::max());
            if (fits) f = static_cast<T>(u);
        } else if (v.is_number_integer()) {
            int64_t i = v.get<int64_t>();
            // For an unsigned field the sign is checked before the cast, so -1 fails instead of
            // turning into a huge value. For int8_t, -128 fits and -129 does not.
            if constexpr (std::is_signed_v<T>) fits = i >= static_cast<int64_t>(Limits::min()) && i <= static_cast<int64_t>(Limits::max());
            else fits = i >= 0 && static_cast<uint64_t>(i) <= static_cast<uint64_t>(Limits::max());
            if (fits) f = static_cast<T>(i);
        } else if (v.is_number_float()) {
            // 3.0 is an integer; 3.5, 1e300 and anything outside the field's range are not
            double d = v.get<double>();
            if (!std::isfinite(d) || d != std::trunc(d)) detail::ThrowExpected("an integer", v);
            // The value is cast through int64_t, whose limit is about 9.22e18, so the 9.0e18 bound
            // keeps that cast defined whatever T is.
            fits = d >= static_cast<double>(Limits::min()) && d <= static_cast<double>(Limits::max()) &&
                   std::fabs(d) < 9.0e18;
            if (fits) f = static_cast<T>(static_cast<int64_t>(d));
        } else {
            detail::ThrowExpected("an integer", v);
        }
        // Reached by all three number branches; the field still has its old value.
        if (!fits) throw FieldError("the number " + v.dump() + " is out of range");
    }
    static Json Write(const T& f, SaveContext&) { return f; }
    static void Copy(const T& s, T& t, CopyContext&) { t = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Kind() { return "a number"; }
    static void Read(T& f, const Json& v, LoadContext&) {
        if (!v.is_number()) detail::ThrowExpected("a number", v);
        double d = v.get<double>();
        // The limit is T's own: 1e39 is refused for a float and accepted for a double. Integers in
        // the JSON pass is_number and are accepted too.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            throw FieldError("the number " + v.dump() + " is out of range");
        f = static_cast<T>(d);
    }
    static Json Write(const T& f, SaveContext&) { return f; }
    static void Copy(const T& s, T& t, CopyContext&) { t = s; }
};

template <>
struct FieldCodec<std::string> {
    static std::string Kind() { return "a string"; }
    static void Read(std::string& f, const Json& v, LoadContext&) {
        if (!v.is_string()) detail::ThrowExpected("a string", v);
        f = v.get<std::string>();
    }
    static Json Write(const std::string& f, SaveContext&) { return f; }
    static void Copy(const std::string& s, std::string& t, CopyContext&) { t = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Kind() { return "an enum value"; }
    static void Read(E& f, const Json& v, LoadContext&) {
        if (v.is_number_integer()) {
            // A number is not compared with the names, so an enum without names can still be
            // authored.
            f = static_cast<E>(v.get<int64_t>());
            return;
        }
        // The names function is found through the enum's own namespace, so PB_ENUM_NAMES must be
        // used there. Without it a string falls through to the error below.
        if constexpr (requires { PbEnumNames(E{}); }) {
            if (v.is_string()) {
                const auto& names = PbEnumNames(E{});
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == v.get<std::string>()) {
                        // The position in the list is the value, so names must follow the enum's
                        // order, starting at 0 without gaps: with "Pistol", "Riffle", "Bat", the
                        // text "Bat" gives 2.
                        f = static_cast<E>(i);
                        return;
                    }
                std::string known;
                for (auto& n : names) known += (known.empty() ? "" : ", ") + n;
                throw FieldError("unknown value \"" + v.get<std::string>() + "\" (one of: " + known + ")");
            }
        }
        detail::ThrowExpected("an enum name or number", v);
    }
    static Json Write(const E& f, SaveContext&) {
        if constexpr (requires { PbEnumNames(E{}); }) {
            const auto& names = PbEnumNames(E{});
            // A negative value becomes a very large size_t, fails the bounds test and is written
            // as a number.
            auto i = static_cast<size_t>(f);
            if (i < names.size()) return names[i];
        }
        return static_cast<int64_t>(f);
    }
    static void Copy(const E& s, E& t, CopyContext&) { t = s; }
};

namespace detail {
// Accepts a list of exactly N numbers or an object with exactly the N `keys`. Callers pass the
// address of the first component, so the components must be adjacent floats in the order of
// `keys`.
template <int N>
void ReadFloats(float* out, const Json& v, const char* what, const char* const* keys) {
    if (v.is_array() && v.size() == N) {
        // Filled completely before `out` is touched, so a bad third number does not leave a
        // half-changed vector.
        float read[N];
        for (int i = 0; i < N; ++i)
            if (!ReadFiniteFloat(v[i], read[i])) ThrowExpected(what, v);
        for (int i = 0; i < N; ++i) out[i] = read[i];
        return;
    }
    // With the size equal to N and each key found, there is no room for an extra or misspelt key.
    if (v.is_object() && v.size() == N) {
        float read[N];
        for (int i = 0; i < N; ++i) {
            auto it = v.find(keys[i]);
            if (it == v.end() || !ReadFiniteFloat(*it, read[i])) ThrowExpected(what, v);
        }
        for (int i = 0; i < N; ++i) out[i] = read[i];
        return;
    }
    ThrowExpected(what, v);
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static std::string Kind() { return "a vector [x, y]"; }
    static void Read(Vector2& f, const Json& v, LoadContext&) {
        static const char* keys[] = {"x", "y"};
        detail::ReadFloats<2>(&f.x, v, "a vector [x, y]", keys);
    }
    static Json Write(const Vector2& f, SaveContext&) { return Json::array({f.x, f.y}); }
    static void Copy(const Vector2& s, Vector2& t, CopyContext&) { t = s; }
};

template <>
struct FieldCodec<Vector3> {
    static std::string Kind() { return "a vector [x, y, z]"; }
    static void Read(Vector3& f, const Json& v, LoadContext&) {
        static const char* keys[] = {"x", "y", "z"};
        detail::ReadFloats<3>(&f.x, v, "a vector [x, y, z]", keys);
    }
    static Json Write(const Vector3& f, SaveContext&) { return Json::array({f.x, f.y, f.z}); }
    static void Copy(const Vector3& s, Vector3& t, CopyContext&) { t = s; }
};

// Rotations are authored as Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quaternion> {
    static std::string Kind() { return "a rotation [x, y, z] in degrees"; }
    static void Read(Quaternion& f, const Json& v, LoadContext& ctx);
    static Json Write(const Quaternion& f, SaveContext& ctx);
    static void Copy(const Quaternion& s, Quaternion& t, CopyContext&) { t = s; }
};

// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static std::string Kind() { return "a colour"; }
    static void Read(Color& f, const Json& v, LoadContext& ctx);
    static Json Write(const Color& f, SaveContext& ctx);
    static void Copy(const Color& s, Color& t, CopyContext&) { t = s; }
};

// Layer masks: a number, or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static std::string Kind() { return "a layer mask"; }
    static void Read(LayerMask& f, const Json& v, LoadContext& ctx);
    static Json Write(const LayerMask& f, SaveContext& ctx);
    static void Copy(const LayerMask& s, LayerMask& t, CopyContext&) { t = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Kind() { return "a list of " + FieldCodec<T>::Kind(); }
    static void Read(std::vector<T>& f, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) detail::ThrowExpected("a list", v);
        // Starts from default-made items, so T needs a default constructor. The authored list
        // replaces the field's default list instead of adding to it, and only once every item has
        // been read.
        std::vector<T> out(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            try {
                FieldCodec<T>::Read(out[i], v[i], ctx);
            } catch (const FieldError& e) {
                // Items are counted from 0, so the second one is reported as "item 1".
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        f = std::move(out);
    }
    static Json Write(const std::vector<T>& f, SaveContext& ctx) {
        Json a = Json::array();
        for (auto& x : f) a.push_back(FieldCodec<T>::Write(x, ctx));
        return a;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& t, CopyContext& ctx) {
        // The separate list matters when `s` and `t` are the same vector, as in an in-place remap:
        // the source stays whole until the move.
        std::vector<T> out(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], out[i], ctx);
        t = std::move(out);
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static std::string Kind() { return "a list of " + std::to_string(N) + " items"; }
    static void Read(std::array<T, N>& f, const Json& v, LoadContext& ctx) {
        // The list must have exactly N items, as no default fills a gap. The temporary string from
        // Kind() lives until the call ends, long enough for its text to enter the message.
        if (!v.is_array() || v.size() != N) detail::ThrowExpected(Kind().c_str(), v);
        // Items are read straight into the field, so if item 2 fails, items 0 and 1 already have
        // their new values.
        for (size_t i = 0; i < N; ++i) FieldCodec<T>::Read(f[i], v[i], ctx);
    }
    static Json Write(const std::array<T, N>& f, SaveContext& ctx) {
        Json a = Json::array();
        for (auto& x : f) a.push_back(FieldCodec<T>::Write(x, ctx));
        return a;
    }
    static void Copy(const std::array<T, N>& s, std::array<T, N>& t, CopyContext& ctx) {
        for (size_t i = 0; i < N; ++i) FieldCodec<T>::Copy(s[i], t[i], ctx);
    }
};

// A reference to a scene object, its transform or one of its components (T may be an interface).
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Kind() { return "a reference {\"ref\": id}"; }
    // Used only in the error message of Read. A type without StaticType, such as an interface,
    // gets its name from typeid.
    static std::string TypeName() {
        if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
        else if constexpr (requires { T::StaticType(); }) return T::StaticType().name;
        else return detail::ReadableTypeName(typeid(T));
    }
    // Tries the object itself first. Failing that, it goes to the game object, either the object
    // itself or the owner of a component, and looks there: a Ref to a component can name just the
    // object that carries it, and a Ref<GameObject> can name one of its components.
    static T* FromObject(Object* o) {
        if (!o) return nullptr;
        if (auto* t = dynamic_cast<T*>(o)) return t;
        GameObject* go = dynamic_cast<GameObject*>(o);
        if (!go)
            if (auto* c = dynamic_cast<Component*>(o)) go = &c->gameObject();
        if (!go) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return go;
        else return go->GetComponent<T>();
    }
    static void Read(Ref<T>& f, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            // An explicit null clears a default set by the class, while a key left out keeps it.
            f = nullptr;
            return;
        }
        if (!v.is_object() || !v.contains("ref")) detail::ThrowExpected("a reference {\"ref\": id}", v);
        Object* o = ctx.ResolveReference(v);
        T* t = FromObject(o);
        // An object that cannot supply a T is an error here, so a wrong reference shows up at load
        // time rather than as an empty Ref later.
        if (!t) throw FieldError("the referenced object has no " + TypeName() + " (" + v.dump() + ")");
        f = Ref<T>(t);
    }
    static Json Write(const Ref<T>& f, SaveContext& ctx) {
        T* t = f.Get();
        if (!t) return nullptr;
        // T may be an interface unrelated to Object, which only dynamic_cast can cross from; it
        // finds the Object part of the same instance.
        return ctx.WriteReference(dynamic_cast<const Object*>(t));
    }
    static void Copy(const Ref<T>& s, Ref<T>& t, CopyContext& ctx) {
        // Read before `t` is assigned, because `s` and `t` can be the same Ref.
        T* src = s.Get();
        if (!src) {
            t = nullptr;
            return;
        }
        Object* mapped = ctx.Remap(dynamic_cast<Object*>(src));
        T* m = mapped ? dynamic_cast<T*>(mapped) : nullptr;
        // A reference that leads out of the copied hierarchy has no counterpart in the copy, so it
        // goes on pointing to the original target.
        t = Ref<T>(m ? m : src);
    }
};

// A shared data asset, loaded once per run.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::string Kind() { return "an asset {\"asset\": path}"; }
    static void Read(std::shared_ptr<T>& f, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            f.reset();
            return;
        }
        if (!v.is_object() || !v.contains("asset")) detail::ThrowExpected("an asset {\"asset\": path}", v);
        auto a = ctx.ResolveAsset(v);
        auto t = std::dynamic_pointer_cast<T>(a);
        // Only an asset that was found but has the wrong class is an error; an empty result from
        // the context leaves the field empty.
        if (a && !t) throw FieldError("the asset " + v["asset"].dump() + " is of another type");
        f = std::move(t);
    }
    static Json Write(const std::shared_ptr<T>& f, SaveContext& ctx) {
        return f ? ctx.WriteAsset(f.get()) : Json(nullptr);
    }
    // Only the pointer is copied, so the original and its copies share one asset and a change to
    // it shows in all of them.
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& t, CopyContext&) { t = s; }
};

// A plain record with its own Describe, authored as a JSON object.
template <class T>
struct FieldCodec<T, std::enable_if_t<detail::Described<T> && !std::is_base_of_v<Object, T>>> {
    static std::string Kind() { return "an object"; }
    static void Read(T& f, const Json& v, LoadContext& ctx) {
        // The default reserved list applies: a "type" key is tolerated in the JSON, but a record
        // that describes a field called "type" fails to load.
        detail::ReadRecord([&f](Fields& fs) { f.Describe(fs); }, v, ctx);
    }
    static Json Write(const T& f, SaveContext& ctx) {
        // Describe is not const, so the cast is needed to call it. The writing visitor passes each
        // field on as a const pointer and changes nothing.
        return detail::WriteRecord([&f](Fields& fs) { const_cast<T&>(f).Describe(fs); }, ctx);
    }
    static void Copy(const T& s, T& t, CopyContext& ctx) {
        // The plain assignment comes first so that members Describe does not mention are copied
        // too. Remapping then fixes the references inside `t`; in the other order the assignment
        // would overwrite them.
        t = s;
        detail::RemapRecord([&t](Fields& fs) { t.Describe(fs); }, ctx);
    }
};

template <class T>
const FieldOps& FieldOpsFor() {
    // One table per type, kept for the whole run, so a visitor may hold on to the reference. The
    // lambdas capture nothing, which is what lets them convert to plain function pointers.
    static const FieldOps ops{
        [] { return FieldCodec<T>::Kind(); },
        [](void* f, const Json& v, LoadContext& c) { FieldCodec<T>::Read(*static_cast<T*>(f), v, c); },
        [](const void* f, SaveContext& c) { return FieldCodec<T>::Write(*static_cast<const T*>(f), c); },
        [](const void* s, void* t, CopyContext& c) {
            FieldCodec<T>::Copy(*static_cast<const T*>(s), *static_cast<T*>(t), c);
        },
    };
    return ops;
}

// The one place where an address and its table are paired. Both come from the same deduced T,
// which makes the casts from void* in FieldOpsFor valid.
template <class T>
void Fields::Field(const char* name, T& value) {
    OnField(name, &value, FieldOpsFor<T>());
}

}  // namespace engine
