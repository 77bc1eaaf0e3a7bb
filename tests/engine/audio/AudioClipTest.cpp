/*
 * Checks how a sound clip is read from JSON: a valid record gives it a length, while its name
 * comes from the path set beforehand. Bad records must throw a FieldError that quotes the
 * offending key.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Resolves nothing, which is enough because these records hold no references to objects or assets.
struct NoLoader : LoadContext {
    Object* ResolveReference(const Json&) override { return nullptr; }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

TEST(AudioClip, LoadsItsLengthAndTakesItsNameFromTheFile) {
    AudioClip clip;
    clip.SetPath("assets/audio/die.json");
    NoLoader ctx;
    clip.Load(Json::parse(R"({"type": "AudioClip", "length": 1.2})"), ctx);
    EXPECT_FLOAT_EQ(clip.length(), 1.2f);
    EXPECT_EQ(clip.name(), "die");
    EXPECT_NE(AssetRegistry::Find("AudioClip"), nullptr);
}

TEST(AudioClip, BadFieldsThrowNamingTheField) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // A negative length, a length of the wrong type and a misspelled key. The last shows that an
    // unknown key is refused and not silently ignored.
    const Case cases[] = {
        {R"({"length": -1})", "\"length\""},
        {R"({"length": "long"})", "\"length\""},
        {R"({"lenght": 1})", "\"lenght\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        AudioClip clip;
        NoLoader ctx;
        try {
            clip.Load(Json::parse(c.json), ctx);
            ADD_FAILURE() << "no error";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
