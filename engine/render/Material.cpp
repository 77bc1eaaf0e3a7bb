/*
 * Reads a material from its JSON and answers lookups by name. Load fills the same four stores that
 * the setters and getters use, adding to what they hold and clearing nothing. The name "_Color" is
 * routed to color_ in each named-colour call, so colors_ never holds an entry for it. Load reports
 * a bad value by throwing, and the settings read before it stay.
 */
#include "engine/render/Material.h"

namespace engine {

PB_REGISTER_ASSET(Material)

namespace {
constexpr std::string_view kMainColor = "_Color";

// Runs one field's reader and puts the field's name in front of its error, so nested causes read
// from the outside in: a bad named colour gives field "colors": "_OutlineColor": and then the
// reason.
template <class F>
void InField(const char* field, F&& f) {
    try {
        f();
    } catch (const FieldError& e) {
        throw FieldError(std::string("field \"") + field + "\": " + e.what());
    }
}
}  // namespace

void Material::Load(const Json& document, LoadContext& ctx) {
    if (!document.is_object()) detail::ThrowExpected("an object", document);
    for (auto it = document.begin(); it != document.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "type") continue;
        if (key == "color") {
            InField("color", [&] { FieldCodec<Color>::Read(color_, value, ctx); });
        } else if (key == "floats") {
            InField("floats", [&] {
                if (!value.is_object()) detail::ThrowExpected("an object of names and numbers", value);
                for (auto f = value.begin(); f != value.end(); ++f) {
                    if (!f->is_number()) throw FieldError("\"" + f.key() + "\": expected a number, got " + detail::JsonKindName(*f));
                    floats_[f.key()] = f->get<float>();
                }
            });
        } else if (key == "colors") {
            InField("colors", [&] {
                if (!value.is_object()) detail::ThrowExpected("an object of names and colours", value);
                for (auto c = value.begin(); c != value.end(); ++c) {
                    Color color;
                    try {
                        FieldCodec<Color>::Read(color, *c, ctx);
                    } catch (const FieldError& e) {
                        throw FieldError("\"" + c.key() + "\": " + e.what());
                    }
                    // Goes through SetColor so that "_Color" inside "colors" sets the main colour
                    // and not a map entry.
                    SetColor(c.key(), color);
                }
            });
        } else if (key == "keywords") {
            InField("keywords", [&] {
                if (!value.is_array()) detail::ThrowExpected("a list of keywords", value);
                for (const auto& k : value) {
                    if (!k.is_string()) detail::ThrowExpected("a list of keywords", value);
                    keywords_.insert(k.get<std::string>());
                }
            });
        } else {
            throw FieldError("unknown field \"" + key + "\" (known: color, floats, colors, keywords)");
        }
    }
}

// The maps and the set are copied by value, so later changes to either material leave the other
// alone.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>();
    copy->SetName(name() + " (instance)");
    copy->color_ = color_;
    copy->floats_ = floats_;
    copy->colors_ = colors_;
    copy->keywords_ = keywords_;
    return copy;
}

bool Material::HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// operator[] adds the name or overwrites its value. It needs a real std::string key, unlike the
// lookups, which compare the view directly through std::less<>.
void Material::SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }

bool Material::HasColor(std::string_view name) const {
    return name == kMainColor || colors_.find(name) != colors_.end();
}

Color Material::GetColor(std::string_view name) const {
    if (name == kMainColor) return color_;
    auto it = colors_.find(name);
    return it == colors_.end() ? Color{} : it->second;
}

void Material::SetColor(std::string_view name, const Color& color) {
    if (name == kMainColor) color_ = color;
    else colors_[std::string(name)] = color;
}

void Material::EnableKeyword(std::string_view keyword) { keywords_.insert(std::string(keyword)); }

void Material::DisableKeyword(std::string_view keyword) {
    // Finds the entry with the view and erases by iterator, so no temporary string is built; a
    // keyword that is not enabled is no error.
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }

}  // namespace engine
