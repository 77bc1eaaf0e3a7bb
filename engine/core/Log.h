#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

// The engine log: three channels and any number of sinks. With no sink added, lines go to stderr.
// Colour and bold markup ("<color=red>", "<b>") is kept in the text; a sink may strip or render it.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // When set, the default stderr sink stays quiet even with no other sink (headless --quiet runs).
    static void SetStderrEnabled(bool enabled);

    // Removes rich-text tags such as <color=#FF0000>, </color>, <b> and </b>.
    static std::string StripMarkup(const std::string& text);
};

// While one lives, every warning and error starts with its prefix: the loader names the file this
// way ("content/scenes/Arena.json: ") for what components say about their authored values. The
// innermost prefix counts.
class LogPrefix {
public:
    explicit LogPrefix(std::string prefix);
    ~LogPrefix();
    LogPrefix(const LogPrefix&) = delete;
    LogPrefix& operator=(const LogPrefix&) = delete;

private:
    std::string previous_;
};

// Collects every line logged while it lives; tests read `lines`.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sink_;
};

}  // namespace engine
