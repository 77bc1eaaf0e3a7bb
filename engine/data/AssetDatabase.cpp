#include "engine/data/AssetDatabase.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/data/ContentPath.h"
#include "engine/data/TemplateFile.h"

namespace engine {

namespace {

class FieldList : public Fields {
public:
    std::vector<std::pair<void*, const FieldOps*>> fields;

protected:
    void OnField(const char*, void* field, const FieldOps& ops) override { fields.emplace_back(field, &ops); }
};

class NoRemap : public CopyContext {
public:
    Object* Remap(Object*) override { return nullptr; }
};

// Puts an asset's described fields back to its class defaults, dropping the assets it holds.
void DropLinks(Asset& asset) {
    std::shared_ptr<Asset> fresh = asset.Type().create();
    FieldList from, to;
    fresh->Describe(from);
    asset.Describe(to);
    NoRemap ctx;
    for (size_t i = 0; i < from.fields.size() && i < to.fields.size(); ++i)
        from.fields[i].second->copy(from.fields[i].first, to.fields[i].first, ctx);
}

// Keyed by the absolute file, so a change of content root never hands out another root's asset.
struct AssetCache {
    std::map<std::string, std::shared_ptr<Asset>> assets;
    // At the end of the run, assets that hold each other in a cycle are let go too.
    ~AssetCache() {
        for (auto& [key, asset] : assets) DropLinks(*asset);
    }
};

std::map<std::string, std::shared_ptr<Asset>>& Cache() {
    (void)Object::LiveCount();  // the object table first, so it outlives the assets at exit
    static AssetCache cache;
    return cache.assets;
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
