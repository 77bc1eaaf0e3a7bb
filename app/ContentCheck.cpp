#include "app/ContentCheck.h"

#include <algorithm>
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

// A folder stands for every .json file under it, in path order; files stay as given.
std::vector<std::string> ExpandFolders(const std::vector<std::string>& given) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const std::string& item : given) {
        std::error_code ec;
        if (!fs::is_directory(item, ec)) {
            out.push_back(item);
            continue;
        }
        std::vector<std::string> found;
        for (fs::recursive_directory_iterator it(item, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json") found.push_back(it->path().string());
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace

CheckReport CheckContentFiles(const std::vector<std::string>& givenFiles) {
    CheckReport report;
    const std::vector<std::string> files = ExpandFolders(givenFiles);
    for (const std::string& given : files) {
        const std::string file = ContentRelative(given);
        if (file == "build.json") continue;  // the build settings are read by every check
        ++report.checked;
        engine::World world;
        world.GetSystem<engine::SceneManager>();  // layers and tags of the build settings
        std::vector<std::string> errors;
        // What components say about their values while they load, each line naming the file: an
        // error (a level number with no level) counts as an error of the file, a warning is listed.
        engine::LogCapture log;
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
