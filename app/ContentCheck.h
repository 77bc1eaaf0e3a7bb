#pragma once

#include <string>
#include <vector>

namespace app {

// `pocketbrawl check FILE|FOLDER...`: loads scene, template or asset files (paths under the content
// folder, e.g. "scenes/Arena.json" or "content/scenes/Arena.json") in a scratch world and reports
// every error with file, object and field. A folder checks every .json file under it, so
// `check content/` checks the whole game.
// A scene's every field and value error is reported in one pass (a broken structure still stops
// that file), with the errors components log about their authored values at load.
struct CheckReport {
    std::vector<std::string> errors;  // one line per error, each naming its file
    int checked = 0;
    std::vector<std::string> warnings;  // what components warned about at load
    int failed = 0;                   // files with errors
    bool ok() const { return errors.empty(); }
};

CheckReport CheckContentFiles(const std::vector<std::string>& files);

}  // namespace app
