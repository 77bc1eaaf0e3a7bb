#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A template file (content/templates/*.json): one object with its children, whose ids are local
// to the file. Each file is read once per run; Instantiate builds it through the scene loader.
class TemplateFile {
public:
    const std::string& path() const { return path_; }        // "templates/Grenade.json"
    const std::string& display() const { return display_; }  // "content/templates/Grenade.json"
    const nlohmann::json& object() const { return object_; }

    // Read once and checked once by building it in a scratch world, so a broken template is
    // reported by the load that names it, not by the first spawn. A failure is not cached.
    static std::shared_ptr<const TemplateFile> Load(std::string_view path, std::string* error = nullptr);
    // Read only; the loader checks the file while it builds it.
    static std::shared_ptr<const TemplateFile> Open(std::string_view path, std::string* error = nullptr);
    static void ClearCache();

private:
    enum class State { Read, Checking, Checked };
    std::string path_;
    std::string display_;
    nlohmann::json object_;
    mutable State state_ = State::Read;
};

}  // namespace engine
