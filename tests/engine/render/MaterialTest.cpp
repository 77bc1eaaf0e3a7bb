/*
 * Exercises a material's named floats, colours and keywords, both set directly and read from JSON
 * through Load. Load needs a context for references and assets, so a stub that resolves everything
 * to null is passed in. Each test builds its own Material, so no state passes between tests.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct NoLoader : LoadContext {
    Object* ResolveReference(const Json&) override { return nullptr; }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

TEST(Material, LoadsColourFloatsColoursAndKeywords) {
    Material m;
    NoLoader ctx;
    m.Load(Json::parse(R"({"type": "Material", "color": [0.5, 0.5, 0.5],
                           "floats": {"_Rotation": 12.5}, "colors": {"_OutlineColor": "#FF0000"},
                           "keywords": ["_EMISSION"]})"),
           ctx);
    // Three components give an opaque colour: alpha comes out as 1.
    EXPECT_EQ(m.color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat("_Rotation"), 12.5f);
    EXPECT_EQ(m.GetColor("_OutlineColor"), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    // Reading a missing float gives 0, so HasFloat is what tells an absent value from a stored
    // zero.
    EXPECT_FALSE(m.HasFloat("_Missing"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
}

TEST(Material, MainColourAnswersToItsShaderName) {
    Material m;
    m.SetColor("_Color", Color{0, 1, 0, 1});
    EXPECT_EQ(m.color(), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(m.HasColor("_Color"));
    EXPECT_EQ(m.GetColor("_Color"), m.color());
}

TEST(Material, BadFieldsThrowNamingTheField) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // The last case has a well-formed value under an unknown key, so it checks that stray fields
    // are refused rather than skipped.
    const Case cases[] = {
        {R"({"color": "red"})", "\"color\""},
        {R"({"floats": {"_ScaleFactor": "big"}})", "_ScaleFactor"},
        {R"({"colors": {"_OutlineColor": [1]}})", "_OutlineColor"},
        {R"({"keywords": "_EMISSION"})", "\"keywords\""},
        {R"({"colour": [1, 1, 1]})", "\"colour\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Material m;
        NoLoader ctx;
        try {
            m.Load(Json::parse(c.json), ctx);
            // Non-fatal, so the remaining cases still run when one loads without throwing.
            ADD_FAILURE() << "no error";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(Material, CloneIsIndependent) {
    Material m;
    m.SetFloat("_ScaleFactor", 1.0f);
    m.EnableKeyword("_EMISSION");
    auto copy = m.Clone();
    copy->SetFloat("_ScaleFactor", 2.0f);
    copy->DisableKeyword("_EMISSION");
    copy->SetColor(Color{0, 0, 0, 1});
    EXPECT_FLOAT_EQ(m.GetFloat("_ScaleFactor"), 1.0f);
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.color(), Color{});
}

}  // namespace
}  // namespace engine
