/*
 * Sends each log line to the registered sinks, or to stderr when there are none. Info, Warning and
 * Error all go through Write, which first applies the current prefix. LogPrefix and LogCapture
 * change that shared state for their own lifetime.
 */
#include "engine/core/Log.h"

#include <iostream>
#include <utility>

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
// Ids only count up, so removing a sink never frees its id for a later one.
int nextSinkId = 1;
bool stderrEnabled = true;
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }

namespace {
std::string& CurrentPrefix() {
    static std::string prefix;
    return prefix;
}
}  // namespace

// The replaced prefix is kept here and put back by the destructor, so nested prefixes must end in
// reverse order of creation.
LogPrefix::LogPrefix(std::string prefix) : previous_(std::exchange(CurrentPrefix(), std::move(prefix))) {}
LogPrefix::~LogPrefix() { CurrentPrefix() = std::move(previous_); }

void Log::Write(LogLevel level, const std::string& given) {
    const std::string& prefix = CurrentPrefix();
    // Text that already starts with the prefix is left alone, so a message passed on with its
    // prefix does not get it twice.
    const std::string message =
        level != LogLevel::Info && !prefix.empty() && given.rfind(prefix, 0) != 0 ? prefix + given : given;
    auto& sinks = Sinks();
    if (sinks.empty()) {
        if (stderrEnabled) std::cerr << "[" << ToString(level) << "] " << StripMarkup(message) << '\n';
        return;
    }
    // A sink may add or remove sinks; work on a copy.
    auto snapshot = sinks;
    for (auto& entry : snapshot) entry.sink(level, message);
}

int Log::AddSink(Sink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetStderrEnabled(bool enabled) { stderrEnabled = enabled; }

// Drops known tags and copies everything else, so "<b>Hit</b> a < b" becomes "Hit a < b". An
// unknown tag loses nothing: only its '<' is copied before the scan resumes, so a known tag
// further on is still found.
std::string Log::StripMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
                if (tag == "b" || tag == "i" || tag.rfind("color", 0) == 0 || tag.rfind("size", 0) == 0) {
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

LogCapture::LogCapture() {
    // The sink captures this, so the object must stay in place until its destructor removes the
    // sink. Meanwhile the stderr fallback is off, because a sink exists.
    sink_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace engine
