/*
 * Turns a content path into a checked file under a replaceable root folder, then into text and
 * parsed JSON. ReadJson runs the whole chain: Normalize cleans the path, FileOf and Display derive
 * the disk path and the name used in messages, ReadFile loads the bytes, and ParseJson builds the
 * document. Each step that can fail returns false with `error` filled in, and the chain stops
 * there. The root is the one piece of shared state, and it is looked up again on every call.
 */
#include "engine/data/ContentPath.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {
std::filesystem::path& RootPath() {
    // Set on first use, so static initializers elsewhere can already ask for the root.
    static std::filesystem::path root = std::filesystem::path(PB_CONTENT_DIR).lexically_normal();
    return root;
}
}  // namespace

const std::filesystem::path& ContentPath::Root() { return RootPath(); }

void ContentPath::SetRoot(std::filesystem::path root) { RootPath() = root.lexically_normal(); }

// Works on the text alone, without touching the disk. On failure `normalized` keeps its old value.
bool ContentPath::Normalize(std::string_view path, std::string& normalized, std::string& error) {
    const std::string quoted = "path \"" + std::string(path) + "\"";
    if (path.empty()) {
        error = "an empty path";
        return false;
    }
    if (path.find('\\') != std::string_view::npos) {
        error = quoted + " uses a backslash; content paths use /";
        return false;
    }
    if (path.front() == '/' || (path.size() > 1 && path[1] == ':')) {
        error = quoted + " is absolute; content paths are relative to the content folder";
        return false;
    }
    // File calls that take C strings would end the name at the NUL and so open a different file
    // from the one named.
    if (path.find('\0') != std::string_view::npos) {
        error = quoted + " holds a NUL character";
        return false;
    }
    std::vector<std::string_view> parts;
    size_t start = 0;
    // `<=` lets the piece after a trailing slash be visited as an empty part. "a/./b//../c.json"
    // gives a, then b, drops b at "..", and ends as "a/c.json".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // Tested at each step, not on the final result: "a/../../b" fails at its second "..".
            if (parts.empty()) {
                error = quoted + " leaves the content folder";
                return false;
            }
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    // Reached by paths such as "." or "a/..", where every part cancels out.
    if (parts.empty()) {
        error = quoted + " names the content folder itself, not a file";
        return false;
    }
    // The parts are views into `path`, so `path` must not share memory with `normalized` once this
    // clears it.
    normalized.clear();
    for (auto part : parts) {
        if (!normalized.empty()) normalized += '/';
        normalized += part;
    }
    return true;
}

// Expects Normalize's output: joining an absolute path with `/` would discard the root.
std::filesystem::path ContentPath::FileOf(const std::string& normalized) { return Root() / normalized; }

std::string ContentPath::Display(std::string_view normalized) {
    std::string folder = Root().filename().string();
    // A root ending in a slash has an empty filename, so the folder name comes from its parent
    // path: "/x/content/" still shows as "content/".
    if (folder.empty()) folder = Root().parent_path().filename().string();
    return (folder.empty() ? std::string() : folder + "/") + std::string(normalized);
}

namespace {

// The deepest nesting of arrays and objects in `text`, counted outside strings, stopping as soon as
// it passes `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // With a limit of 2, "[[[" returns 3 at the third bracket and the rest is not scanned.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool ContentPath::ReadFile(const std::filesystem::path& file, const std::string& display, size_t maxBytes,
                           std::string& text, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "no such file: " + display;
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = display + ": is a folder, not a file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = display + ": is not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + display + ": " + ec.message();
        return false;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > maxBytes) {
        error = display + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " a file may have";
        return false;
    }
    // Binary mode keeps the byte count equal to `size`, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + display;
        return false;
    }
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<size_t>(in.gcount()));
    // Reading exactly `size` bytes does not set eof yet, so peek looks for one more byte; finding
    // one means the file grew after it was measured. An empty file passes and is left for the
    // parser to reject.
    if (in.bad() || (!in.eof() && in.peek() != std::char_traits<char>::eof())) {
        error = "cannot read " + display + " (it changed while being read)";
        return false;
    }
    return true;
}

bool ContentPath::ParseJson(std::string_view text, const std::string& display, nlohmann::json& out, std::string& error,
                            size_t maxBytes) {
    if (text.size() > maxBytes) {
        error = display + ": " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(maxBytes) +
                " a file may have";
        return false;
    }
    // Runs before the parser, so a document nested too deeply is never built.
    if (NestingDepth(text, kMaxNestingDepth) > kMaxNestingDepth) {
        error = display + ": lists and objects nested more than " + std::to_string(kMaxNestingDepth) + " deep";
        return false;
    }
    try {
        // `out` is assigned only after a complete parse; when parse throws, it keeps its previous
        // value.
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without the code
        std::string what = e.what();
        size_t cut = what.find("] ");
        error = display + ": not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2));
        return false;
    } catch (const std::exception& e) {
        error = display + ": not valid JSON: " + e.what();
        return false;
    }
}

// `normalized` is set as soon as the path is accepted, even if reading or parsing then fails.
bool ContentPath::ReadJson(std::string_view path, nlohmann::json& out, std::string& normalized, std::string& error) {
    const std::string asked(path);  // `path` may view `normalized` itself
    if (!Normalize(asked, normalized, error)) return false;
    const std::filesystem::path file = FileOf(normalized);
    const std::string display = Display(normalized);
    std::string text;
    if (!ReadFile(file, display, kMaxFileBytes, text, error)) return false;
    return ParseJson(text, display, out, error);
}

}  // namespace engine
