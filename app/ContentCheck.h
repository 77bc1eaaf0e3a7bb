#pragma once

#include <string>
#include <vector>

namespace app {

// `pocketbrawl check FILE|FOLDER...`: loads scene, template or asset files (paths under the content
// folder, e.g. "scenes/Arena.json" or "content/scenes/Arena.json") in a scratch world and reports
// every error with file, object and field. A folder checks every .json file under it, so
// `check content/` checks the whole game.
struct CheckReport {
    std::vector<std::string> errors;  // one line per failed file
    int checked = 0;
    bool ok() const { return errors.empty(); }
};

CheckReport CheckContentFiles(const std::vector<std::string>& files);

}  // namespace app
