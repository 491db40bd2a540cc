/*
 * Turns the program's arguments into an Options struct in two passes, and supplies the help text
 * and the fallback data folder. The first pass walks the arguments from left to right, storing
 * each value once its own syntax and range are accepted. The second looks at the combination,
 * which makes the order of the flags on the command line irrelevant to those checks. Both stop at
 * the first problem and leave its text in `error`. No file is opened here: paths and scene names
 * are stored as typed, and Runner.cpp tests them.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// The whole text has to be digits. from_chars takes no leading space or plus sign, and no minus
// for an unsigned type, while `ptr == end` turns down trailing text such as "12x". Empty text and
// numbers past 64 bits come back as an error in `ec`. A number above `max` has already been
// written to `out` when the answer is false, so callers parse into a local and copy it only on
// success.
bool ParseWhole(std::string_view text, uint64_t max, uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out <= max;
}

// About 31 years: enough for any run, and times 1000 frames a second still a frame count (a
// larger value would overflow it and run no frame at all).
constexpr double kMaxSeconds = 1e9;

// Fractions and exponents are accepted, so "1.5" and "1e3" (1000 seconds) both pass, but "1.5s"
// fails on its unread last character. from_chars also reads "inf" and "nan" as numbers, which is
// why a successful parse alone is not enough. As in ParseWhole, `out` may have changed even when
// the answer is false.
bool ParseSeconds(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
}

}  // namespace

// Expects `out` to hold its defaults, since only the fields of flags that appear are written. A
// flag given twice keeps its last value. After a false answer `out` may be partly filled and
// should not be used.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view flag = arg;
        std::optional<std::string_view> inlineValue;
        // Only arguments starting with two dashes are split, at their first equals sign:
        // "--scene=a=b" gives the flag "--scene" and the value "a=b", while "-h=1" stays whole and
        // ends up as an unknown flag. Both parts are views into argv, not copies.
        if (const auto eq = arg.find('=');
            arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            flag = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Tests whether an equals sign was there, not what followed it, so "--headless=" is
        // refused just like "--headless=1".
        auto noValue = [&]() {
            if (!inlineValue) return true;
            error = std::string(flag) + " takes no value";
            return false;
        };
        // Without an inline value this takes the next argument and advances the loop's own `i`, so
        // that the loop does not read the value again as a flag. It must therefore run at most
        // once per flag. The next argument is taken even if it starts with a dash: "--seed -5"
        // reaches ParseWhole and gets the message about the range.
        auto value = [&](std::string_view& v) {
            if (inlineValue) {
                v = *inlineValue;
            } else if (i + 1 < argc) {
                v = argv[++i];
            } else {
                error = std::string(flag) + " needs a value";
                return false;
            }
            // An empty string in Options means that the flag was not given. Accepting "--record="
            // would make it look absent to the checks after the loop and to the runner.
            if (v.empty()) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            return true;
        };
        auto text = [&](std::string& target) {
            std::string_view v;
            if (!value(v)) return false;
            target = std::string(v);
            return true;
        };

        if (flag == "--help" || flag == "-h") {
            if (!noValue()) return false;
            // Parsing goes on after this flag, so "--help --bogus" still fails on the second
            // argument.
            out.help = true;
        } else if (flag == "--version") {
            if (!noValue()) return false;
            out.version = true;
        } else if (flag == "--headless") {
            if (!noValue()) return false;
            out.headless = true;
        } else if (flag == "--autopilot") {
            if (!noValue()) return false;
            out.autopilot = true;
        } else if (flag == "--autopilot-revives") {
            std::string_view v;
            uint64_t n = 0;
            if (!value(v)) return false;
            if (!ParseWhole(v, 100, n)) {
                error = "--autopilot-revives: \"" + std::string(v) +
                        "\" is not a whole number from 0 to 100";
                return false;
            }
            // Implies --autopilot, whichever of the two comes first. A replay given this flag is
            // therefore refused below under the name "--autopilot".
            out.autopilot = true;
            out.autopilotRevives = static_cast<int>(n);
        } else if (flag == "--dev-commands") {
            if (!noValue()) return false;
            out.devCommands = true;
        } else if (flag == "--check-content") {
            if (!noValue()) return false;
            out.checkContent = true;
        } else if (flag == "--data-dir") {
            if (!text(out.dataDir)) return false;
        } else if (flag == "--resources") {
            if (!text(out.resources)) return false;
        } else if (flag == "--scene") {
            if (!text(out.scene)) return false;
        } else if (flag == "--input") {
            if (!text(out.input)) return false;
        } else if (flag == "--commands") {
            if (!text(out.commands)) return false;
        } else if (flag == "--trace") {
            if (!text(out.trace)) return false;
        } else if (flag == "--dump-state") {
            if (!text(out.dumpState)) return false;
        } else if (flag == "--screenshots") {
            if (!text(out.screenshotsDir)) return false;
        } else if (flag == "--record") {
            if (!text(out.record)) return false;
        } else if (flag == "--replay") {
            if (!text(out.replay)) return false;
        } else if (flag == "--seed") {
            std::string_view v;
            uint64_t n = 0;
            if (!value(v)) return false;
            if (!ParseWhole(v, UINT32_MAX, n)) {
                error = "--seed: \"" + std::string(v) + "\" is not a whole number from 0 to " +
                        std::to_string(UINT32_MAX);
                return false;
            }
            // The limit passed to ParseWhole makes this cast lossless: 4294967295 fits, and
            // 4294967296 has already been refused rather than wrapping to 0.
            out.seed = static_cast<uint32_t>(n);
        } else if (flag == "--fps") {
            std::string_view v;
            uint64_t n = 0;
            if (!value(v)) return false;
            // Zero needs its own test because ParseWhole has only an upper limit, and a headless
            // run divides by this number to get its frame time.
            if (!ParseWhole(v, 1000, n) || n == 0) {
                error = "--fps: \"" + std::string(v) + "\" is not a frame rate from 1 to 1000";
                return false;
            }
            out.fps = static_cast<int>(n);
        } else if (flag == "--now") {
            std::string_view v;
            uint64_t n = 0;
            if (!value(v)) return false;
            // The limit is that of the signed target, so a value between INT64_MAX and UINT64_MAX
            // is refused instead of turning negative in the cast.
            if (!ParseWhole(v, INT64_MAX, n)) {
                error = "--now: \"" + std::string(v) +
                        "\" is not a whole number of seconds since 1970 UTC, 0 or more";
                return false;
            }
            out.now = static_cast<int64_t>(n);
        } else if (flag == "--seconds") {
            std::string_view v;
            double s = 0;
            if (!value(v)) return false;
            if (!ParseSeconds(v, s)) {
                error = "--seconds: \"" + std::string(v) +
                        "\" is not a number of seconds from 0 to 1000000000";
                return false;
            }
            out.seconds = s;
        } else if (flag == "--screenshot-after") {
            std::string_view v;
            double s = 0;
            if (!value(v)) return false;
            if (!ParseSeconds(v, s)) {
                error = "--screenshot-after: \"" + std::string(v) +
                        "\" is not a number of seconds from 0 to 1000000000";
                return false;
            }
            // The path is the argument after `i` in both spellings: in "--screenshot-after 5
            // a.png" value() has already moved `i` onto the 5, and in "--screenshot-after=5 a.png"
            // `i` is still on the flag. Neither field is set until both parts are accepted.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                error = "--screenshot-after needs a PNG path after the seconds";
                return false;
            }
            out.screenshotAfter = s;
            out.screenshotPath = argv[++i];
        } else if (flag == "--renderer") {
            if (!text(out.renderer)) return false;
        } else if (flag == "--frame-times") {
            if (!text(out.frameTimes)) return false;
        } else if (arg.rfind("-", 0) == 0) {
            error = "unknown flag \"" + std::string(flag) + "\" (see --help)";
            return false;
        } else {
            error = "unexpected argument \"" + std::string(arg) + "\" (see --help)";
            return false;
        }
    }
    // Here `headless` is true only if the flag itself was given, as --replay switches it on
    // further down. A replay with --screenshot-after passes this check and is refused by the
    // replay's own list.
    if (out.headless && out.screenshotAfter) {
        error = "--screenshot-after needs the window; it cannot go with --headless";
        return false;
    }
    if (!out.record.empty() && (out.headless || !out.replay.empty())) {
        error = std::string("--record records a window run; it cannot go with ") +
                (out.headless ? "--headless" : "--replay");
        return false;
    }
    if (!out.replay.empty()) {
        // The recording says how the run started and what reached it.
        const std::pair<bool, const char*> own[] = {
            {!out.scene.empty(), "--scene"},
            {!out.input.empty(), "--input"},
            {!out.commands.empty(), "--commands"},
            {out.seed.has_value(), "--seed"},
            {out.autopilot, "--autopilot"},
            {out.fps.has_value(), "--fps"},
            {out.seconds.has_value(), "--seconds"},
            {out.screenshotAfter.has_value(), "--screenshot-after"}};
        // The first conflict in the order of the table is reported, whatever the order on the
        // command line.
        for (const auto& [given, name] : own) {
            if (!given) continue;
            error =
                std::string("--replay cannot go with ") + name + ": the recording brings its own";
            return false;
        }
        // Has to come after the --record check, whose message picks its wording by `headless`, and
        // before the window-only check, which thereby also refuses --screenshots and --renderer
        // for a replay.
        out.headless = true;
    }
    const std::pair<bool, const char*> windowOnly[] = {
        {!out.screenshotsDir.empty(), "--screenshots"}, {!out.renderer.empty(), "--renderer"}};
    for (const auto& [given, name] : windowOnly) {
        if (!out.headless || !given) continue;
        error = std::string(name) + " needs the window; it cannot go with --headless";
        return false;
    }
    return true;
}

// The ranges and defaults in this text are typed by hand. A change to a limit in ParseOptions, to
// the runner's default constants or to DefaultDataDir needs the same change here. The raw string
// keeps quotes and line breaks as written, and ends at the first closing parenthesis directly
// followed by a double quote.
std::string UsageText() {
    return R"(Usage: velmora [flags]

With no flags, opens the game window (a display is needed). Flags:
  --headless           run without window or sound device: fixed frame time, scripted input
  --data-dir DIR       data folder (preferences, logs); default $XDG_DATA_HOME/velmora
                       or ~/.local/share/velmora
  --resources DIR      content folder; default the source tree's resources/
  --scene NAME         start with Scenes/NAME.json once the boot scene has built the services
                       and the persistent managers; default the player's: Level1 until a
                       level is won, then Home
  --seed N             seed of the random generator (0..4294967295); headless default 1
  --fps N              frames per second (1..1000); the frame time is exactly 1/N headless,
                       a frame-rate cap in the window; default 60
  --seconds S          stop after S seconds of unscaled time; headless default 10
  --screenshot-after S PATH  write a PNG of the window's view to PATH after S seconds, then quit
  --screenshots DIR    window mode: a PNG in DIR of every scene loaded and screen opened, a
                       moment after it (NN-Name.png)
  --renderer NAME      window mode: the SDL renderer, "software" or a render driver's name
                       ("opengl", "opengles2"); default (also VELMORA_RENDERER): OpenGL where a
                       GPU serves it, the software renderer where OpenGL is itself software
  --frame-times FILE   JSON lines of the start-up's steps and of every frame: {"frame": N,
                       "at": ms since the start, "work": ms to its present (headless: to its
                       end), "prepare": ms of that preparing a new scene's sprites,
                       "rasterised": sprites rasterised in it (both 0 headless)}
  --now SECONDS        the game's wall clock at start, in whole seconds since 1970 UTC; it then
                       advances with unscaled time; default the system clock
  --input FILE         the device's timeline, JSON lines {"t": 1.5, "down"|"move"|"up": [x, y]}
                       in pixels of a 1080x1920 screen, y down; {"t": 3, "press":
                       "UIConfirm.OnClickYes"} taps the button bound to that handler (or the
                       UI object of that name or path; "arg", "index" pick among several);
                       {"t": 4, "type": "text"} types into the field being edited;
                       {"t": 5, "app": EVENT}, EVENT "background", "foreground", "focus_lost",
                       "focus_gained" or "quit"; keys {"t": 2, "key": "Left", "down": true};
                       gamepads {"t": 1, "pad": "connect"|"disconnect"}, {"t": 2, "button": "A",
                       "down": true}, {"t": 3, "axis": "LeftX", "value": -0.8}, each with "id"
                       0..3 (docs/ARCHITECTURE.md lists the names)
  --commands FILE      developer commands, JSON lines {"t": 2, "cmd": "add_coin", "data": "500"};
                       "clock_add" moves the wall clock by "data" seconds (negative goes back)
  --autopilot          a built-in player steers the ship; it declines revive offers
  --autopilot-revives N
                       the autopilot, taking up to N revive offers (a death past them ends
                       the run, as a declined offer does)
  --dev-commands       window mode: take developer commands on a local socket in
                       $XDG_RUNTIME_DIR, readable and writable by this user only
  --trace FILE         write JSON lines of what happened (frame, t, rt, kind, name); screens
                       opening and closing are kind "screen" with "state", the steps of the
                       start-up kind "boot" ("failed" when one did), URLs the game opens
                       (privacy page, store page, feedback mail) kind "platform" with "url"
  --dump-state FILE    write {"saved": <preferences>, "run": <run state>, "screens": <open
                       screens, top first>, "notifications": <pending local notifications>,
                       "hash": <battle state>} at exit
  --record FILE        window mode: write the seed, the start clock, the saved preferences, what
                       reached the game (pointer, keys, pads, app events, commands) and each
                       frame's length to FILE
  --replay FILE        run such a recording headless, frame by frame, to the state it reached;
                       in a new temporary data folder unless --data-dir is given (its saved
                       preferences and local services' settings are then the recording's)
  --check-content      check every template and scene; print one line per problem, exit 1 if any
  --help               this text
  --version            print the version

Exit codes: 0 clean run, 1 content problems, 2 bad flag, unreadable file, no display or another
copy running on the data folder, 3 the progress, the trace or the state dump could not be written.
)";
}

// A variable that is set but empty counts as unset; otherwise the result would be "/velmora" at
// the root of the file system. With XDG_DATA_HOME=/data the answer is "/data/velmora", and HOME is
// not looked at. The folder is only named here; the runner creates it.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/velmora";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/velmora";
    }
    // A relative path, so without either variable the data lands in whatever folder the program
    // was started from.
    return "velmora-data";
}
