#include "engine/data/AssetDatabase.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/data/ContentPath.h"
#include "engine/data/TemplateFile.h"

namespace engine {

namespace {

// Keyed by the absolute file, so a change of content root never hands out another root's asset.
std::map<std::string, std::shared_ptr<Asset>>& Cache() {
    static std::map<std::string, std::shared_ptr<Asset>> cache;
    return cache;
}

std::string KeyOf(const std::string& normalized) { return ContentPath::FileOf(normalized).string(); }

// Assets cached while one outermost load runs: if it fails, none of them may stay, since some may
// hold the failed asset.
int loadDepth = 0;
std::vector<std::string>& Inserted() {
    static std::vector<std::string> keys;
    return keys;
}

class AssetLoadContext : public LoadContext {
public:
    Object* ResolveReference(const Json&) override {
        throw FieldError("a data asset cannot refer to scene objects");
    }
    std::shared_ptr<Asset> ResolveAsset(const Json& value) override {
        if (!value.is_object() || value.size() != 1 || !value["asset"].is_string())
            detail::ThrowExpected("an asset {\"asset\": path}", value);
        AssetDatabase::Result r = AssetDatabase::Load(value["asset"].get<std::string>());
        if (!r) throw FieldError(r.error);
        return r.asset;
    }
    std::shared_ptr<const TemplateFile> ResolveTemplate(const Json& value) override {
        if (!value.is_object() || value.size() != 1 || !value["template"].is_string())
            detail::ThrowExpected("a template {\"template\": path}", value);
        std::string error;
        auto file = TemplateFile::Load(value["template"].get<std::string>(), &error);
        if (!file) throw FieldError(error);
        return file;
    }
};

}  // namespace

AssetDatabase::Result AssetDatabase::Load(std::string_view path) {
    Result result;
    std::string normalized;
    if (!ContentPath::Normalize(path, normalized, result.error)) return result;
    const std::string key = KeyOf(normalized);
    if (auto it = Cache().find(key); it != Cache().end()) {
        result.asset = it->second;  // possibly still loading: a cycle of assets shares the one object
        return result;
    }
    Json document;
    if (!ContentPath::ReadJson(normalized, document, normalized, result.error)) return result;
    const std::string display = ContentPath::Display(normalized);
    if (!document.is_object()) {
        result.error = display + ": expected an object {\"type\": ..., fields}, got " + detail::JsonKindName(document);
        return result;
    }
    auto type = document.find("type");
    if (type == document.end() || !type->is_string()) {
        result.error = display + ": missing \"type\" (the asset's class)";
        return result;
    }
    const AssetType* assetType = AssetRegistry::Find(type->get<std::string>());
    if (!assetType) {
        result.error = display + ": unknown asset type \"" + type->get<std::string>() + "\"";
        return result;
    }
    std::shared_ptr<Asset> asset = assetType->create();
    asset->SetPath(normalized);
    std::string stem = std::filesystem::path(normalized).stem().string();
    asset->SetName(stem);
    Cache()[key] = asset;
    Inserted().push_back(key);
    ++loadDepth;
    try {
        AssetLoadContext ctx;
        asset->Load(document, ctx);
        asset->OnValidate();
    } catch (const std::exception& e) {
        result.error = display + ": " + e.what();
        Cache().erase(key);
    }
    if (--loadDepth == 0) {
        if (!result.error.empty())
            for (const std::string& k : Inserted()) Cache().erase(k);
        Inserted().clear();
    }
    if (result.error.empty()) result.asset = std::move(asset);
    return result;
}

bool AssetDatabase::IsLoaded(std::string_view path) {
    std::string normalized, error;
    return ContentPath::Normalize(path, normalized, error) && Cache().count(KeyOf(normalized)) > 0;
}

size_t AssetDatabase::loadedCount() { return Cache().size(); }

void AssetDatabase::Clear() { Cache().clear(); }

void AssetDatabase::LogError(const std::string& message) { Log::Error(message); }

}  // namespace engine
