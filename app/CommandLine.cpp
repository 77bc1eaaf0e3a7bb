/*
 * Turns the argument list into one CommandLine value without opening the files it names. Parse
 * takes the first word as the command and hands the rest to that command's own branch, where
 * values are read and range-checked one by one. Rules that tie play's options together wait until
 * its loop is over, since options may come in any order. A bad option ends the parse at once with
 * `error` set and the other fields perhaps half filled, so `error` has to be looked at before
 * anything else.
 */
#include "app/CommandLine.h"

#include "app/HeadlessRun.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// std::stod stops at the first character it cannot use and throws when there is no number or it is
// out of range. Comparing `used` with the length refuses trailing text: "1.5x" uses 3 of 4
// characters. The finite test is needed because stod accepts "inf" and "nan". `out` may have been
// written even when the result is false.
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// from_chars reports failure through `ec` instead of throwing, and takes neither leading spaces
// nor a plus sign. An empty string or a number too big for T sets `ec`; "60.5" parses as 60 but
// stops at the dot, so the end test refuses it. With an unsigned T a minus sign is refused too.
template <class T>
bool ParseInteger(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// The limits and defaults in this text are typed by hand: "1 to 1000" does not follow kMinFps and
// kMaxFps, and the exit codes do not follow ExitCode, so a change there has to be repeated here.
std::string CommandLine::Usage() {
    return "usage:\n"
           "  pocketbrawl play --scene NAME [--bot] [--seconds N] [--seed S] [--fps F] [--data-dir D]\n"
           "                   [--press NAME]... [--record FILE] [--replay FILE] [--quiet] [--profile] [--crowd N]\n"
           "                   [--headless] [--screenshot FILE.png --at SECONDS]\n"
           "  pocketbrawl map --scene NAME --out FILE.png [--size PIXELS]\n"
           "  pocketbrawl scenes\n"
           "  pocketbrawl check [--content DIR] FILE|FOLDER...\n"
           "\n"
           "play options:\n"
           "  --scene NAME     the scene to play (see `pocketbrawl scenes`)\n"
           "  --bot            the bot plays; without it nobody touches the controls\n"
           "  --seconds N      simulated seconds to run at most (default: 600, or a replay's length)\n"
           "  --seed S         the random seed (default: 1)\n"
           "  --fps F          frames per simulated second, 1 to 1000 (default: 60)\n"
           "  --data-dir D     where settings and progress are kept (default: $POCKETBRAWL_DATA_DIR,\n"
           "                   else $XDG_DATA_HOME/pocketbrawl, else ~/.local/share/pocketbrawl)\n"
           "  --press NAME     the bot taps the on-screen button of that object name once (repeatable, in order)\n"
           "  --record FILE    keep the run's input and state hashes in FILE\n"
           "  --replay FILE    play a recording again (its scene, seed and fps) and compare the hashes\n"
           "  --quiet          print only the summary line\n"
           "  --profile        print a table of where each frame's time went at the end\n"
           "  --crowd N        add N enemies that keep respawning (not with --record or --replay)\n"
           "check options:\n"
           "  --content DIR    the content folder the files are in (default: the game's own)\n"
           "\n"
           "exit codes:\n"
           "  0  done (play: the run ended; check: no errors)\n"
           "  1  check found errors\n"
           "  2  bad command line, or a scene or recording that cannot be read or saved\n"
           "  3  a replay did not reach the state its recording did\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    // An empty list is asked about first, which keeps args[0] valid; it means help and is not an
    // error.
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        cl.command = Command::Help;
        return cl;
    }
    const std::string& verb = args[0];
    if (verb == "scenes") {
        cl.command = Command::Scenes;
        if (args.size() > 1) cl.error = "scenes takes no arguments";
        return cl;
    }
    if (verb == "check") {
        cl.command = Command::Check;
        for (size_t i = 1; i < args.size(); ++i) {
            // The option may stand before, between or after the files, and the last one given
            // wins.
            if (args[i] == "--content") {
                if (i + 1 >= args.size()) {
                    cl.error = "--content needs a value";
                    return cl;
                }
                cl.contentDir = args[++i];
            } else {
                cl.files.push_back(args[i]);
            }
        }
        if (cl.files.empty()) cl.error = "check needs at least one file";
        return cl;
    }
    if (verb == "map") {
        cl.command = Command::Map;
        MapOptions& m = cl.map;
        for (size_t i = 1; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Each map option takes a value, so this test comes before the name is looked at; an
            // unknown option in last place is therefore reported as needing a value.
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a value";
                return cl;
            }
            const std::string& v = args[++i];
            if (a == "--scene") {
                m.scene = v;
            } else if (a == "--out") {
                m.out = v;
            } else if (a == "--size") {
                // Both ends are allowed. The parse has to come first, so that the range is tested
                // on the number just read.
                if (!ParseInteger(v, m.size) || m.size < 64 || m.size > 8192) {
                    cl.error = "--size needs a whole number from 64 to 8192, got \"" + v + "\"";
                    return cl;
                }
            } else {
                cl.error = "unknown option \"" + a + "\"";
                return cl;
            }
        }
        if (m.scene.empty() || m.out.empty()) cl.error = "map needs --scene NAME and --out FILE";
        return cl;
    }
    if (verb != "play") {
        // `command` is still Help here; only `error` tells this case from a real request for help.
        cl.error = "unknown command \"" + verb + "\"";
        return cl;
    }
    cl.command = Command::Play;
    PlayOptions& p = cl.play;
    // Zero is both the default of `at` and a legal value, so the number alone cannot show whether
    // --at was given.
    bool atGiven = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own `i` past the value, so the next round starts at the following
        // option. The next word is taken whatever it looks like: "--scene --bot" gives a scene
        // named "--bot". On false `error` is already set and the caller must return.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--quiet") {
            p.quiet = true;
        } else if (a == "--bot") {
            p.bot = true;
        } else if (a == "--headless") {
            p.headless = true;
        } else if (a == "--screenshot") {
            std::string file;
            if (!value(file)) return cl;
            p.screenshot = file;
        } else if (a == "--at") {
            if (!value(v)) return cl;
            if (!ParseDouble(v, p.at) || p.at < 0) {
                cl.error = "--at needs a number of seconds, 0 or more, got \"" + v + "\"";
                return cl;
            }
            atGiven = true;
        } else if (a == "--press") {
            if (!value(v)) return cl;
            p.presses.push_back(v);
            p.bot = true;  // the bot's thumb does the pressing
        } else if (a == "--profile") {
            p.profile = true;
        } else if (a == "--crowd") {
            if (!value(v)) return cl;
            // Refusing 0 lets the check after the loop read `crowd > 0` as "the option was given".
            if (!ParseInteger(v, p.crowd) || p.crowd < 1 || p.crowd > 2000) {
                cl.error = "--crowd needs a whole number from 1 to 2000, got \"" + v + "\"";
                return cl;
            }
        } else if (a == "--scene") {
            if (!value(p.scene)) return cl;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return cl;
            // `s` has no value until ParseDouble succeeds, so the order of the two tests matters.
            if (!ParseDouble(v, s) || s <= 0) {
                cl.error = "--seconds needs a positive number, got \"" + v + "\"";
                return cl;
            }
            p.seconds = s;
        } else if (a == "--seed") {
            if (!value(v)) return cl;
            if (!ParseInteger(v, p.seed)) {
                cl.error = "--seed needs a whole number, got \"" + v + "\"";
                return cl;
            }
        } else if (a == "--fps") {
            if (!value(v)) return cl;
            if (!ParseInteger(v, p.fps) || p.fps < kMinFps || p.fps > kMaxFps) {
                cl.error = "--fps needs a whole number from " + std::to_string(kMinFps) + " to " +
                           std::to_string(kMaxFps) + ", got \"" + v + "\"";
                return cl;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) return cl;
            p.dataDir = v;
        } else if (a == "--record") {
            if (!value(v)) return cl;
            p.record = v;
        } else if (a == "--replay") {
            if (!value(v)) return cl;
            p.replay = v;
        } else {
            cl.error = "unknown option \"" + a + "\"";
            return cl;
        }
    }
    // These checks do not return, so a later one replaces an earlier message: with --record,
    // --replay and --at but no --screenshot, the line about --at is the one reported.
    if (p.scene.empty() && !p.replay) cl.error = "play needs --scene NAME (or --replay FILE)";
    if (p.record && p.replay) cl.error = "--record and --replay cannot be used together";
    // --press sets `bot` as well, so it cannot be combined with --replay either.
    if (p.bot && p.replay) cl.error = "--bot and --replay cannot be used together";
    if (atGiven && !p.screenshot) cl.error = "--at needs --screenshot FILE";
    // A recording keeps the scene, not the crowd added to it.
    if (p.crowd > 0 && (p.record || p.replay)) cl.error = "--crowd cannot be used with --record or --replay";
    std::string why;
    // Checked last because the frame count depends on the fps, which may be given after --seconds.
    // The test for an empty `error` keeps an earlier message from being replaced.
    if (cl.error.empty() && p.seconds && !RunFrames(*p.seconds, p.fps, &why)) cl.error = "--seconds " + why;
    return cl;
}

}  // namespace app
