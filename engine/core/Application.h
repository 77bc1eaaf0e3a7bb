#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The program around the game: quitting and opening links in the desktop's browser.
class Application {
public:
    // Starts a program from an argument vector (argv[0] is the program, looked up on PATH); true when
    // it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // Asks the program to end cleanly after the current frame; the main loop reads quitRequested().
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();  // for a new run in the same process (tests, tools)

    // Opens an http:// or https:// link with the desktop's opener (xdg-open), passed as one argument
    // and never through a shell. Anything else (file:, javascript:, a bare word, a link with spaces
    // or control characters) is refused with a warning. Returns whether the opener started.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableURL(std::string_view url);

    // Replaces how OpenURL starts the opener (headless runs and tests record the argv instead); an
    // empty launcher restores the default, which spawns the program without waiting for it.
    static void SetLauncher(Launcher launcher);
    // The default launcher: posix_spawnp of argv[0] with argv as given, reaped in the background.
    // Warns and returns false when the program cannot be started.
    static bool Spawn(const std::vector<std::string>& argv);
};

}  // namespace engine
