#include "app/ContentCheck.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateFile.h"
#include "engine/scene/SceneManager.h"

namespace app {

namespace {

// "content/scenes/X.json", "./content/scenes/X.json" or an absolute path inside the content folder
// become "scenes/X.json".
std::string ContentRelative(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(file, ec), ec);
    fs::path root = fs::weakly_canonical(engine::ContentPath::Root(), ec);
    auto rel = p.lexically_relative(root);
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return file;
}

}  // namespace

CheckReport CheckContentFiles(const std::vector<std::string>& files) {
    CheckReport report;
    for (const std::string& given : files) {
        const std::string file = ContentRelative(given);
        ++report.checked;
        engine::World world;
        world.GetSystem<engine::SceneManager>();  // layers and tags of the build settings
        std::vector<std::string> errors;
        engine::LogCapture log;  // what components say about their values while they load
        if (file.rfind("scenes/", 0) == 0) {
            engine::SceneLoader loader(world);
            loader.SetLogErrors(false);
            loader.SetReportAll(true);
            engine::LoadResult r = loader.LoadScene(file);
            if (!r) errors = r.errors;
        } else if (file.rfind("templates/", 0) == 0) {
            std::string error;
            if (!engine::TemplateFile::Load(file, &error)) errors.push_back(error.empty() ? file + ": cannot be loaded" : error);
        } else if (file.rfind("assets/", 0) == 0) {
            auto r = engine::AssetDatabase::Load(file);
            if (!r.asset) errors.push_back(r.error);
        } else {
            errors.push_back(given + ": not a scene, template or asset file (expected a path under " +
                             engine::ContentPath::Root().string() + "/scenes, /templates or /assets)");
        }
        for (const auto& line : log.lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
            else if (line.level == engine::LogLevel::Warning) report.warnings.push_back(line.text);
        if (!errors.empty()) ++report.failed;
        for (auto& e : errors) report.errors.push_back(std::move(e));
    }
    return report;
}

}  // namespace app
