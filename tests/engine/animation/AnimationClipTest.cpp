/*
 * Loads a clip asset from inline JSON, once with a valid length and once with a negative one,
 * through a context that resolves every reference to null.
 */
#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct NoLoader : LoadContext {
    Object* ResolveReference(const Json&) override { return nullptr; }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

TEST(AnimationClip, LoadsItsLengthUnderItsOwnType) {
    AnimationClip clip;
    clip.SetPath("assets/animations/Smoke_Mensajero.json");
    NoLoader ctx;
    clip.Load(Json::parse(R"({"type": "AnimationClip", "length": 2.5})"), ctx);
    EXPECT_FLOAT_EQ(clip.length(), 2.5f);
    // The record holds no name; it comes from the path's file name without folder or extension, so
    // SetPath has to come first.
    EXPECT_EQ(clip.name(), "Smoke_Mensajero");
    EXPECT_NE(AssetRegistry::Find("AnimationClip"), nullptr);
}

TEST(AnimationClip, ANegativeLengthIsAnErrorNamingTheField) {
    AnimationClip clip;
    NoLoader ctx;
    try {
        clip.Load(Json::parse(R"({"length": -2})"), ctx);
        // Reached only when Load throws nothing, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const FieldError& e) {
        EXPECT_NE(std::string(e.what()).find("\"length\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
