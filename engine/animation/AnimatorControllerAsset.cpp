/*
 * Turns an animator controller's JSON into the controller object that an asset holds and shares.
 * Load receives a document that is already parsed, while LoadFile reads one from disk itself. Both
 * pass through Parse, which hands the document to AnimatorController::FromJson and reports failure
 * by throwing FieldError.
 */
#include "engine/animation/AnimatorControllerAsset.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace engine {

PB_REGISTER_ASSET(AnimatorControllerAsset)

AnimatorControllerAsset::AnimatorControllerAsset(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {}

void AnimatorControllerAsset::Parse(const Json& document) {
    const std::string file = path().empty() ? "(animator controller)" : path();
    const Json* body = &document;
    // Declared outside the if, so that body still points at a living object when FromJson runs.
    Json withoutType;
    if (document.is_object() && document.contains("type")) {
        // The asset loader's type key is not part of the controller format.
        withoutType = document;
        withoutType.erase("type");
        body = &withoutType;
    }
    std::string error;
    std::unique_ptr<AnimatorController> parsed = AnimatorController::FromJson(*body, file, &error);
    if (!parsed) throw FieldError(error);
    // Reached only on success, so a failed parse leaves any earlier controller in place.
    controller_ = std::move(parsed);
    if (name().empty()) SetName(file);
}

void AnimatorControllerAsset::Load(const Json& document, LoadContext&) { Parse(document); }

std::shared_ptr<AnimatorControllerAsset> AnimatorControllerAsset::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FieldError(path + ": cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    Json document;
    try {
        document = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw FieldError(path + ": not valid JSON: " + e.what());
    }
    auto asset = std::make_shared<AnimatorControllerAsset>();
    // Must come before Parse, which uses path() in its error text and as the fallback name.
    asset->SetPath(path);
    asset->Parse(document);
    return asset;
}

}  // namespace engine
