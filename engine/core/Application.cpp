#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

bool quitFlag = false;
Application::Launcher customLauncher;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The refused text goes into the log with control characters shown as \xNN, so it cannot forge lines.
std::string Printable(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void Application::Quit() { quitFlag = true; }
bool Application::quitRequested() { return quitFlag; }
void Application::ClearQuitRequest() { quitFlag = false; }

bool Application::IsOpenableURL(std::string_view url) {
    size_t schemeLength = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    // A link has no spaces or control characters; one that does is not what the designer typed.
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("OpenURL refused \"" + Printable(url) + "\": only http:// and https:// links open");
        return false;
    }
    std::vector<std::string> argv{"xdg-open", std::string(url)};
    Log::Info("opening " + std::string(url));
    return customLauncher ? customLauncher(argv) : Spawn(argv);
}

void Application::SetLauncher(Launcher launcher) { customLauncher = std::move(launcher); }

// posix_spawnp takes the argv as it is: no shell ever parses the link.
bool Application::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (err != 0) {
        Log::Warning("could not start " + argv[0] + ": " + std::strerror(err));
        return false;
    }
    // Reap it in the background so no zombie is left behind; the opener returns quickly.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
