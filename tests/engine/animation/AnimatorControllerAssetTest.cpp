/*
 * Loads animator controllers in two ways: straight from a fixture file, and from a parsed document
 * handed to Load after a path is set. Files that cannot be used must raise a FieldError whose
 * message holds both the file's name and the fault.
 */
#include "engine/animation/AnimatorControllerAsset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

std::string Fixture(const std::string& name) { return std::string(PB_TEST_FIXTURES) + "/animators/" + name; }

struct NoLoader : LoadContext {
    Object* ResolveReference(const Json&) override { return nullptr; }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

TEST(AnimatorControllerAsset, LoadsTheFixtureFromItsFile) {
    auto asset = AnimatorControllerAsset::LoadFile(Fixture("TestCharacter.json"));
    ASSERT_TRUE(asset->controller());
    EXPECT_EQ(asset->controller()->layers().size(), 3u);
    // The controller keeps the path exactly as it was passed to LoadFile, folders included.
    EXPECT_EQ(asset->controller()->fileName(), Fixture("TestCharacter.json"));
}

TEST(AnimatorControllerAsset, AcceptsTheAssetTypeKeyOfADataFile) {
    std::ifstream in(Fixture("TestCharacter.json"));
    std::stringstream text;
    text << in.rdbuf();
    Json document = Json::parse(text.str());
    // Load has to accept this key beside the controller's own fields, not fail on it.
    document["type"] = "AnimatorControllerAsset";
    AnimatorControllerAsset asset;
    asset.SetPath("assets/anim/TestCharacter.json");
    NoLoader ctx;
    asset.Load(document, ctx);
    ASSERT_TRUE(asset.controller());
    EXPECT_EQ(asset.controller()->FindParameter("Attack"), 4);
    EXPECT_NE(AssetRegistry::Find("AnimatorControllerAsset"), nullptr);
}

TEST(AnimatorControllerAsset, BadFilesThrowNamingTheFileAndTheFault) {
    struct Case {
        const char* file;
        const char* fragment;
    };
    // Each file fails at a different stage, a field's value, the parsing or the opening, yet all
    // must surface as the same exception type.
    const Case cases[] = {
        {"BadLength.json", "length"},
        {"NotJson.json", "not valid JSON"},
        {"Missing.json", "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            AnimatorControllerAsset::LoadFile(Fixture(c.file));
            // Without this, a file that loads with no exception would let its case pass.
            ADD_FAILURE() << "no error";
        } catch (const FieldError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.file), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace engine
