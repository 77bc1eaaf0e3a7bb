/*
 * Reads template files into shared objects held in one process-wide cache keyed by file path. Open
 * parses a file and stores it; Load takes that entry through a trial build, its state going from
 * Read through Checking to Checked, and drops it from the cache when the build fails.
 */
#include "engine/data/TemplateFile.h"

#include <map>

#include "engine/core/World.h"
#include "engine/data/ContentPath.h"
#include "engine/data/SceneLoader.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<TemplateFile>>& Cache() {
    static std::map<std::string, std::shared_ptr<TemplateFile>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const TemplateFile> TemplateFile::Open(std::string_view path, std::string* error) {
    std::string normalized, message;
    if (!ContentPath::Normalize(path, normalized, message)) {
        if (error) *error = message;
        return nullptr;
    }
    const std::string key = ContentPath::FileOf(normalized).string();
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    nlohmann::json document;
    if (!ContentPath::ReadJson(normalized, document, normalized, message)) {
        if (error) *error = message;
        return nullptr;
    }
    auto file = std::make_shared<TemplateFile>();
    file->path_ = normalized;
    file->display_ = ContentPath::Display(normalized);
    if (!document.is_object()) {
        if (error) *error = file->display_ + ": expected one object, got " + (document.is_array() ? "a list" : document.dump());
        return nullptr;
    }
    file->object_ = std::move(document);
    // Stored only after the object check, so a rejected document is read again on the next call.
    Cache()[key] = file;
    return file;
}

std::shared_ptr<const TemplateFile> TemplateFile::Load(std::string_view path, std::string* error) {
    auto file = Open(path, error);
    if (!file || file->state_ != State::Read) return file;  // checked, or being checked (a template naming itself)
    // Set before the build so that a nested Load of this file returns early instead of starting
    // another build without end.
    file->state_ = State::Checking;
    // Declared outside the block because the outcome must outlive the scratch world and its
    // loader.
    LoadResult result;
    {
        // Remembered before the scratch world is constructed, so the caller's world can be made
        // current again afterwards.
        World* current = World::Current();
        World scratch;
        SceneLoader loader(scratch);
        loader.SetLogErrors(false);
        result = loader.PrepareTemplate(*file, nullptr);
        loader.Discard();
        if (current) current->MakeCurrent();
    }
    if (!result) {
        file->state_ = State::Read;
        Cache().erase(ContentPath::FileOf(file->path_).string());
        if (error) *error = result.error;
        return nullptr;
    }
    file->state_ = State::Checked;
    return file;
}

void TemplateFile::ClearCache() { Cache().clear(); }

}  // namespace engine
