/*
 * Moves records between JSON and C++ objects by running a describe callback against one of three
 * visitors: one reads, one writes, one remaps references. Each visitor gets a field's address with
 * its FieldOps and calls the matching operation, so no visitor knows the field types. Reading is
 * strict: after the callback has reported its fields, any leftover key in the JSON is an error.
 * Failures are FieldErrors that gain the field name at each level on the way out. The codecs for
 * rotations, colours and layer masks and the table of asset types by name live here too.
 */
#include "engine/data/Fields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/Guard.h"
#include "engine/data/Asset.h"
#include "engine/math/Rotation.h"

namespace engine {

// Scalars are shown by value and strings in quotes, so a message can tell "3" from 3. Lists and
// objects are only named, which keeps the message short.
std::string detail::JsonKindName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "\"" + v.get<std::string>() + "\"";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return v.dump();
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

void detail::ThrowExpected(const char* what, const Json& got) {
    throw FieldError(std::string("expected ") + what + ", got " + JsonKindName(got));
}

std::string detail::ReadableTypeName(const std::type_info& type) { return engine::ReadableTypeName(type); }

bool detail::ReadFiniteFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // The range is checked before the cast because converting a double outside the float range is
    // undefined: 1e39 returns false and leaves `out` untouched.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

std::shared_ptr<const TemplateFile> LoadContext::ResolveTemplate(const Json&) {
    throw FieldError("a template cannot be named here");
}

namespace {

// Lives for a single ReadRecord call. It keeps references to the JSON and the context, and an
// initializer_list does not own its items, so it must not outlive that call.
class RecordReader : public Fields {
public:
    RecordReader(const Json& value, LoadContext& ctx, std::initializer_list<const char*> reserved)
        : value_(value), ctx_(ctx), reserved_(reserved) {}
    // Holds every described name, whether the JSON has it or not; ReadRecord compares the JSON's
    // keys with it afterwards.
    std::vector<std::string> seen;

protected:
    void OnField(const char* name, void* field, const FieldOps& ops) override {
        seen.emplace_back(name);
        // A field that shares a reserved key's name ("type") would read the caller's value.
        if (std::any_of(reserved_.begin(), reserved_.end(), [&](const char* r) { return std::string_view(r) == name; }))
            throw FieldError(std::string("field \"") + name + "\" cannot be authored: the key is reserved; rename the field in Describe");
        auto it = value_.find(name);
        if (it == value_.end()) return;  // not authored: the class default stands
        try {
            ops.read(field, *it, ctx_);
        } catch (const FieldError& e) {
            // Nested records and lists each add their own prefix, giving messages such as: field
            // "waves": item 2: field "count": expected an integer, got "x".
            throw FieldError(std::string("field \"") + name + "\": " + e.what());
        }
    }

private:
    const Json& value_;
    LoadContext& ctx_;
    std::initializer_list<const char*> reserved_;
};

class RecordWriter : public Fields {
public:
    explicit RecordWriter(SaveContext& ctx) : ctx_(ctx) {}
    Json out = Json::object();

protected:
    void OnField(const char* name, void* field, const FieldOps& ops) override { out[name] = ops.write(field, ctx_); }

private:
    SaveContext& ctx_;
};

class RecordRemapper : public Fields {
public:
    explicit RecordRemapper(CopyContext& ctx) : ctx_(ctx) {}

protected:
    // Source and target are the same address: the record is already a copy and only its references
    // need changing, so every codec's Copy has to work in place.
    void OnField(const char*, void* field, const FieldOps& ops) override { ops.copy(field, field, ctx_); }

private:
    CopyContext& ctx_;
};

}  // namespace

void detail::ReadRecord(const std::function<void(Fields&)>& describe, const Json& value, LoadContext& ctx,
                        std::initializer_list<const char*> reserved) {
    if (!value.is_object()) ThrowExpected("an object", value);
    RecordReader reader(value, ctx, reserved);
    describe(reader);
    // Must run after describe, when `seen` is complete. A misspelt key is refused instead of
    // silently leaving the default in place. Fields read before the error keep their new values.
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (std::any_of(reserved.begin(), reserved.end(), [&](const char* r) { return it.key() == r; })) continue;
        if (std::find(reader.seen.begin(), reader.seen.end(), it.key()) == reader.seen.end())
            throw FieldError("unknown field \"" + it.key() + "\"");
    }
}

Json detail::WriteRecord(const std::function<void(Fields&)>& describe, SaveContext& ctx) {
    RecordWriter writer(ctx);
    describe(writer);
    return writer.out;
}

void detail::RemapRecord(const std::function<void(Fields&)>& describe, CopyContext& ctx) {
    RecordRemapper remapper(ctx);
    describe(remapper);
}

void FieldCodec<Quaternion>::Read(Quaternion& f, const Json& v, LoadContext&) {
    static const char* keys[] = {"x", "y", "z"};
    Vector3 euler;
    detail::ReadFloats<3>(&euler.x, v, "a rotation [x, y, z] in degrees", keys);
    f = Rotation::Euler(euler);
}

Json FieldCodec<Quaternion>::Write(const Quaternion& f, SaveContext&) {
    // One rotation has several sets of Euler angles, so the dumped angles can differ from the
    // authored ones.
    Vector3 e = Rotation::ToEuler(f);
    return Json::array({e.x, e.y, e.z});
}

void FieldCodec<Color>::Read(Color& f, const Json& v, LoadContext&) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            // Checking all digits first means std::stoi below cannot fail. The lengths 7 and 9 are
            // the '#' plus three or four pairs of digits.
            if (s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                // Pair i starts at 1 + 2 * i: in "#FF8000", byte(1) reads "80", which is 128, and
                // gives 128 / 255, about 0.502.
                auto byte = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
                f = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
                return;
            }
        }
        detail::ThrowExpected("a colour \"#RRGGBB\" or [r, g, b, a]", v);
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so a list of three numbers gets full alpha. Components are not
        // clamped to 0..1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i)
            if (!detail::ReadFiniteFloat(v[i], c[i])) detail::ThrowExpected("a colour [r, g, b, a]", v);
        f = {c[0], c[1], c[2], c[3]};
        return;
    }
    detail::ThrowExpected("a colour \"#RRGGBB\" or [r, g, b, a]", v);
}

Json FieldCodec<Color>::Write(const Color& f, SaveContext&) { return Json::array({f.r, f.g, f.b, f.a}); }

void FieldCodec<LayerMask>::Read(LayerMask& f, const Json& v, LoadContext&) {
    if (v.is_number_integer()) {
        // The cast keeps the low 32 bits, so -1 becomes 0xFFFFFFFF, every layer.
        f.value = static_cast<uint32_t>(v.get<int64_t>());
        return;
    }
    if (v.is_array()) {
        // Built apart from the field, so an unknown name leaves the old mask. Layers 0 and 3 give
        // 1 | 8 = 9, and an empty list gives 0.
        uint32_t mask = 0;
        for (auto& item : v) {
            if (!item.is_string()) detail::ThrowExpected("a list of layer names", v);
            int layer = Layers::NameToLayer(item.get<std::string>());
            if (layer < 0) throw FieldError("unknown layer \"" + item.get<std::string>() + "\"");
            mask |= 1u << layer;
        }
        f.value = mask;
        return;
    }
    detail::ThrowExpected("a layer mask (a number or a list of layer names)", v);
}

Json FieldCodec<LayerMask>::Write(const LayerMask& f, SaveContext&) {
    // The full mask is written as the number 4294967295, which Read turns back into the same bits.
    if (f.value == 0xFFFFFFFFu) return static_cast<int64_t>(-1) & 0xFFFFFFFF;
    Json names = Json::array();
    for (int i = 0; i < 32; ++i) {
        if (!f.Contains(i)) continue;
        const std::string& n = Layers::LayerToName(i);
        // Leaving the layer out of the list would lose its bit, so the names gathered so far are
        // dropped and the whole mask is written as a number.
        if (n.empty()) return f.value;  // an unnamed layer: keep the number
        names.push_back(n);
    }
    return names;
}

// ---------------------------------------------------------------- assets

namespace {
// A function-local static is built on first use, so Register also works from another file's static
// initialiser. std::less<> lets Find search with a string_view.
std::map<std::string, const AssetType*, std::less<>>& AssetTypes() {
    static std::map<std::string, const AssetType*, std::less<>> types;
    return types;
}
}  // namespace

// Stores the pointer, not a copy, so the type must outlive the table. For a duplicate name emplace
// keeps the first entry.
void AssetRegistry::Register(const AssetType* type) { AssetTypes().emplace(type->name, type); }

const AssetType* AssetRegistry::Find(std::string_view name) {
    auto it = AssetTypes().find(name);
    return it == AssetTypes().end() ? nullptr : it->second;
}

// Uses the default reserved list, so a "type" key in the document is skipped rather than reported
// as unknown.
void Asset::Load(const Json& document, LoadContext& ctx) {
    detail::ReadRecord([this](Fields& f) { Describe(f); }, document, ctx);
}

}  // namespace engine
