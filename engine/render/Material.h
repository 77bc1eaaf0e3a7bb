#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/data/Asset.h"
#include "engine/math/MathTypes.h"

namespace engine {

// Surface settings shared by the renderers that name it: a main colour, named floats and colours
// ("_ScaleFactor", "_OutlineColor") and enabled shader keywords ("_EMISSION"). A renderer tints its
// own copy (Renderer::material()), never the shared one.
//   {"type": "Material", "color": [1, 1, 1, 1], "floats": {"_Rotation": 0},
//    "colors": {"_OutlineColor": "#FFCC00"}, "keywords": ["_EMISSION"]}
// "_Color" names the main colour in the named-colour calls.
class Material : public Asset {
    PB_ASSET(Material)
public:
    // Throws FieldError naming the field for a bad value or an unknown key.
    void Load(const Json& document, LoadContext& ctx) override;
    // An independent copy with the same settings.
    std::shared_ptr<Material> Clone() const;

    Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

    bool HasFloat(std::string_view name) const;
    float GetFloat(std::string_view name) const;  // 0 when not set
    void SetFloat(std::string_view name, float value);
    bool HasColor(std::string_view name) const;
    Color GetColor(std::string_view name) const;  // white when not set
    void SetColor(std::string_view name, const Color& color);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

private:
    Color color_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
