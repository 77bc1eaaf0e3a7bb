#pragma once

// Runs the game program with a command line and keeps what it printed: the timeline and, last, the
// summary line.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

struct ProgramRun {
    std::vector<std::string> lines;
    std::string summary;  // the last line
    bool Has(const std::string& part) const { return Count(part) > 0; }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    // The last line holding `part`.
    std::string Last(const std::string& part) const {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->find(part) != std::string::npos) return *it;
        return "";
    }
};

// `arguments` follow the program's path; its log (stderr) is dropped.
inline ProgramRun RunProgram(const std::string& arguments) {
    const std::string command = std::string(PB_POCKETBRAWL) + " " + arguments + " 2>/dev/null";
    ProgramRun run;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return run;
    char buf[4096];
    while (fgets(buf, sizeof buf, pipe.get())) {
        std::string line(buf);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        run.lines.push_back(line);
    }
    if (!run.lines.empty()) run.summary = run.lines.back();
    return run;
}

}  // namespace e2e
