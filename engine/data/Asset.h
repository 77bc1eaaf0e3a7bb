#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/data/Fields.h"

namespace engine {

class Asset;

struct AssetType {
    std::string name;
    std::function<std::shared_ptr<Asset>()> create;
};

class AssetRegistry {
public:
    static void Register(const AssetType* type);
    static const AssetType* Find(std::string_view name);
};

// A data asset: loaded once per run from content/assets/*.json and shared by every scene (player
// data, event relays, collections, animator controllers, clips). A file names its type:
//   {"type": "PlayerData", "health": 100, ...}
class Asset : public Object {
public:
    virtual const AssetType& Type() const = 0;
    virtual void Describe(Fields&) {}
    // Runs right after the authored values are set.
    virtual void OnValidate() {}
    // Reads the file's fields through Describe; assets with a format of their own override it
    // and throw FieldError on a bad value.
    virtual void Load(const Json& document, LoadContext& ctx);

    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

namespace detail {
template <class T>
const AssetType& MakeAssetType(const char* name) {
    auto* type = new AssetType;  // lives for the whole run
    type->name = name;
    type->create = [] { return std::shared_ptr<Asset>(new T()); };
    AssetRegistry::Register(type);
    return *type;
}
}  // namespace detail

}  // namespace engine

#define PB_ASSET(Class)                                                          \
public:                                                                          \
    static const ::engine::AssetType& StaticType();                              \
    const ::engine::AssetType& Type() const override { return StaticType(); }    \
                                                                                 \
private:

#define PB_REGISTER_ASSET(Class)                                                                       \
    const ::engine::AssetType& Class::StaticType() {                                                   \
        static const ::engine::AssetType& type = ::engine::detail::MakeAssetType<Class>(#Class);       \
        return type;                                                                                   \
    }                                                                                                  \
    [[maybe_unused]] static const bool pb_registered_asset_##Class = (Class::StaticType(), true);
