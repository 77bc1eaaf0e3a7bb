#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Asset.h"

namespace engine {

// Data assets by content path, loaded once per run and shared by every scene and world (a scene
// change never reloads them, so run-time changes to an asset carry over). Assets may refer to one
// another, in cycles too; they cannot refer to scene objects.
class AssetDatabase {
public:
    struct Result {
        std::shared_ptr<Asset> asset;
        std::string error;  // names the file and the field
        explicit operator bool() const { return asset != nullptr; }
    };

    // "assets/PlayerData.json": the cached asset, or the file read, its type's fields set and
    // OnValidate run. A failure is not cached: the next call reports it again.
    static Result Load(std::string_view path);
    // The same, as a T; logs the error and gives none on failure or when the asset is another type.
    template <class T>
    static std::shared_ptr<T> Get(std::string_view path) {
        Result r = Load(path);
        if (!r) {
            LogError(r.error);
            return nullptr;
        }
        auto t = std::dynamic_pointer_cast<T>(r.asset);
        if (!t) LogError(std::string(path) + ": the asset is a " + r.asset->Type().name);
        return t;
    }

    static bool IsLoaded(std::string_view path);
    static size_t loadedCount();
    // Forgets every asset (tests and tools; holders keep theirs).
    static void Clear();

private:
    static void LogError(const std::string& message);
};

}  // namespace engine
