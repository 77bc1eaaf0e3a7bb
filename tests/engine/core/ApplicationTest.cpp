/*
 * Checks which links the opener accepts, what argument list it hands to the launcher, what a
 * refusal logs, and how the quit flag changes. The link tests swap in a launcher that only stores
 * argument lists, so no browser starts. That launcher is a static setting of Application, so the
 * recorder's destructor puts an empty function in its place when the test ends. The spawn test
 * installs no recorder and runs a real program, so it needs a system with a `true` command.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Records what would have been started; nothing is.
struct RecordingLauncher {
    RecordingLauncher() {
        // The lambda holds this recorder's address, so it must be unhooked before the recorder
        // goes away; a later call would write to a dead vector.
        Application::SetLauncher([this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            return true;
        });
    }
    ~RecordingLauncher() { Application::SetLauncher({}); }
    std::vector<std::vector<std::string>> started;
};

TEST(Application, OpenURLRefusesAnythingButHttpAndHttpsLinks) {
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(document.cookie)",
        "",
        "http://",
        "https:/example.com",
        "ftp://example.com/file",
        "example.com",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--help",
        "mailto:someone@example.com",
    };
    RecordingLauncher launcher;
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("refused"));
    }
    EXPECT_TRUE(launcher.started.empty());
}

TEST(Application, OpenURLPassesTheLinkAsOneArgumentToTheOpener) {
    const std::string links[] = {
        "https://example.com/game?level=3&lang=es",
        "https://example.com/$(touch${IFS}/tmp/pwned);`id`|cat&x='1'",
        "HTTP://EXAMPLE.COM/",
    };
    RecordingLauncher launcher;
    LogCapture quiet;
    for (const std::string& url : links) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(Application::OpenURL(url));
        ASSERT_FALSE(launcher.started.empty());
        // The whole link has to stay a single element, so that `$(...)`, backticks, `;` and `&`
        // are plain characters of one argument.
        EXPECT_EQ(launcher.started.back(), (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST(Application, ControlCharactersOfARefusedLinkDoNotReachTheLogRaw) {
    RecordingLauncher launcher;
    LogCapture log;
    Application::OpenURL("javascript:x\nfake log line");
    // Fatal on purpose: without a captured line, the index below would read past the end.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
}

TEST(Application, DefaultLauncherStartsAProgramAndReportsOneThatIsMissing) {
    // `true` ignores its arguments, so the result says only that a program was started.
    EXPECT_TRUE(Application::Spawn({"true", "https://example.com/$(false)"}));
    LogCapture log;
    EXPECT_FALSE(Application::Spawn({"pocketbrawl-no-such-opener", "https://example.com/"}));
    EXPECT_TRUE(log.Contains("pocketbrawl-no-such-opener"));
    EXPECT_FALSE(Application::Spawn({}));
}

TEST(Application, QuitSetsTheFlagTheProgramReads) {
    // The flag is static and outlives a test, so it is cleared both before and after.
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::quitRequested());
}

}  // namespace
}  // namespace engine
