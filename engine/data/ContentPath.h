#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Where the authored data lives, and the one way to turn a path written in a data file
// ("scenes/Level_1.json") into a file: paths are relative to the content root and may not leave it.
class ContentPath {
public:
    // PB_CONTENT_DIR until set (the program's --content flag, tests' fixture folders).
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    // "scenes/./x/../Level_1.json" -> "scenes/Level_1.json". Absolute paths, backslashes and ".."
    // that climbs above the root are refused with a message saying why.
    static bool Normalize(std::string_view path, std::string& normalized, std::string& error);
    // The absolute file of a normalized content path.
    static std::filesystem::path FileOf(const std::string& normalized);
    // "content/scenes/Level_1.json": the root's folder name and the path, as messages show files.
    static std::string Display(std::string_view normalized);

    // Limits on one data file, checked before it is parsed so a huge or runaway file is refused at
    // once: at most kMaxFileBytes bytes, and arrays and objects nested at most kMaxNestingDepth deep.
    // The largest authored file is a few kilobytes and the deepest about ten levels; the loader refuses objects nested 64 deep on its own.
    static constexpr size_t kMaxFileBytes = 8u << 20;
    static constexpr int kMaxNestingDepth = 256;

    // Reads and parses a content file. On failure `error` names the file: "no such file:
    // content/x.json", "content/x.json: not valid JSON: ...", or the path problem.
    static bool ReadJson(std::string_view path, nlohmann::json& out, std::string& normalized, std::string& error);
    // Parses text that claims to come from `display` ("content/scenes/Test.json"), refusing text over
    // `maxBytes` or nested deeper than kMaxNestingDepth before parsing.
    static bool ParseJson(std::string_view text, const std::string& display, nlohmann::json& out, std::string& error,
                          size_t maxBytes = kMaxFileBytes);
    // Reads a whole file of at most `maxBytes` bytes; a directory, an unreadable file or a larger one is
    // an error naming `display`.
    static bool ReadFile(const std::filesystem::path& file, const std::string& display, size_t maxBytes,
                         std::string& text, std::string& error);
};

}  // namespace engine
