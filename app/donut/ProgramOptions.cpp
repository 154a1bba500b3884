/*
 * Turns the command line into a ProgramOptions in two stages. parseProgramOptions() reads the
 * arguments into a local object, checks each value's form and range, then lets conflicts() judge
 * the combination, and hands the result over only when all of that passed. finish() comes after it
 * and fills in sizes and folders, since those defaults depend on which other options were given.
 * The usage text is kept by hand beside them.
 */
#include "app/donut/ProgramOptions.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace donut {

namespace {

#ifdef __EMSCRIPTEN__
// A page always plays in its canvas: its autoplay is measured as it is drawn there.
constexpr bool kProfileNeedsHeadless = false;
#else
// conflicts() takes both the rule for --profile and the wording of its message from this constant.
constexpr bool kProfileNeedsHeadless = true;
#endif

// Reads "540x960" in two halves around the first x or X. The outputs are written only on success,
// so a refused size leaves the caller's values alone.
bool parseSize(const std::string& text, int* w, int* h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    char* end = nullptr;
    const long a = std::strtol(text.c_str(), &end, 10);
    // The first number must end exactly at the separator, which refuses "54ax960". An empty first
    // half, as in "x960", gets past this with a = 0 and falls to the lower bound below.
    if (end != text.c_str() + x)
        return false;
    const long b = std::strtol(text.c_str() + x + 1, &end, 10);
    // The bounds do more than limit the window: "540x" gives b = 0 and is refused, a number too
    // large for strtol comes back as the largest long and is refused too, and what remains fits an
    // int.
    if (*end != '\0' || a < 16 || b < 16 || a > 4096 || b > 4096)
        return false;
    *w = int(a);
    *h = int(b);
    return true;
}

// Whole numbers as long long: a long has only 32 bits on some targets (WebAssembly), too few for
// a seed.
bool parseNumber(const std::string& text, long long min, long long max, long long* out) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test, because strtoll then stops at once on the terminator and
    // yields 0, as if "0" had been read. A number too large for long long comes back as the
    // nearest limit, which the callers' ranges exclude.
    if (text.empty() || *end != '\0' || v < min || v > max)
        return false;
    *out = v;
    return true;
}

bool parseShare(const std::string& text, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Written as a negated "inside the range" so that "nan", which strtod accepts, is refused:
    // every comparison with it is false, and v < 0 || v > 1 would let it through.
    if (text.empty() || *end != '\0' || !(v >= 0 && v <= 1))
        return false;
    *out = v;
    return true;
}

// Options that only make sense together, or not at all together; "" when they fit.
std::string conflicts(const ProgramOptions& o) {
    // "-" for standard input is a non-empty name as well, so it counts as scripted. The tests run
    // in order and the first that fails gives the message.
    const bool scripted = !o.script.empty();
    if (o.autoplay && (scripted || o.demo))
        return "--autoplay plays by itself: not with --script or --demo";
    // Options are recognised by differing from their defaults, not by having been typed, so
    // "--levels 1" or "--mistakes 0" without --autoplay passes. A changed default must be changed
    // here too.
    if (!o.autoplay && (o.model != 0 || o.levels != 1 || o.mistakes != 0 || !o.shotsDir.empty()))
        return "--model, --levels, --mistakes and --shots go with --autoplay";
    if (o.monkey > 0 && (scripted || o.demo || o.autoplay || !o.record.empty()))
        return "--monkey plays by itself: not with --script, --demo, --autoplay or --record";
    if (!o.video.empty() && !o.headless)
        return "--video records a headless run: add --headless";
    // A video needs a run with an end of its own; --monkey, with its fixed number of events,
    // counts as one. Since the test before it has already returned for windowed runs, this one
    // sees only headless videos.
    if (!o.video.empty() && !o.autoplay && !scripted && o.monkey == 0)
        return "--video records a headless run that ends by itself: add --autoplay or --script";
    // A recording takes the place of a script, so whatever would supply the input itself or leave
    // no window is refused. --monkey with --record was already turned away above.
    if (!o.record.empty() && (o.headless || scripted || o.autoplay || o.demo))
        return "--record records the play in a window: not with --headless, --script, "
               "--autoplay or --demo";
    if (o.paced && !o.headless)
        return "--paced paces a headless run: add --headless";
    if (o.paced && o.realtime)
        return "--paced and --realtime both pace the frames: choose one";
    // Reads as: a profile needs --autoplay, and --headless as well where kProfileNeedsHeadless is
    // true. In a page the second half drops out and --autoplay alone is enough.
    if (!o.profile.empty() && !(o.autoplay && (o.headless || !kProfileNeedsHeadless)))
        return kProfileNeedsHeadless
                   ? "--profile measures a headless autoplay: add --headless and --autoplay"
                   : "--profile measures an autoplay: add --autoplay";
    // A profile has already been tied to --autoplay by the test above, so --no-draw needs no
    // further conditions of its own.
    if (o.noDraw && o.profile.empty())
        return "--no-draw goes with --profile";
    return "";
}

}  // namespace

// Call it once the whole command line has been read: the defaults below look at headless, video,
// autoplay and monkey, and values set explicitly are kept.
void ProgramOptions::finish() {
    if (assets.empty()) {
        // build/<preset>/bin/donut looks for build/<preset>/assets.
        std::error_code ec;
        // Taking the parent twice drops the program's name and then its bin folder. Where the link
        // cannot be read, the relative "assets" is looked up from the working directory.
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        assets = ec ? "assets" : (exe.parent_path().parent_path() / "assets").string();
    }
    // --window sets both numbers and allows none below 16, so a zero means that it was not given.
    if (width == 0 || height == 0) {
        // A video is 540 × 960 pixels: the window is made that size unless told otherwise.
        const bool large = headless && video.empty();
        // A headless run without a video gets 1080 × 1920; a windowed run, or a headless one with
        // --video, gets 540 × 960.
        width = large ? 1080 : 540;
        height = large ? 1920 : 960;
    }
    // Must be settled before dataDir is filled in below, because it depends on dataDir still being
    // empty. When it turns true, dataDir stays empty, and an explicit --data-dir keeps it false
    // even for --autoplay.
    temporaryDataDir = dataDir.empty() && (autoplay || monkey > 0);
    if (dataDir.empty() && !temporaryDataDir) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A variable that is set but empty counts as not set, otherwise XDG_DATA_HOME="" would
        // give "/donut" at the root of the file system. The last resort is a folder relative to
        // the working directory.
        if (xdg && *xdg)
            dataDir = std::string(xdg) + "/donut";
        else if (home && *home)
            dataDir = std::string(home) + "/.local/share/donut";
        else
            dataDir = ".donut-data";
    }
}

// Works on a local copy, so `out` is untouched when false comes back. An option given twice keeps
// its last value, since each simply overwrites the field.
bool parseProgramOptions(int argc, char** argv, ProgramOptions* out, std::string* error) {
    ProgramOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures `i` by reference: taking the value also advances the loop past it. The next
        // argument is taken whatever it looks like, which lets "--script -" through.
        auto value = [&](std::string* v) {
            if (i + 1 >= argc) {
                *error = "option " + arg + " needs a value";
                return false;
            }
            *v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a bad argument elsewhere on the line still makes
            // the call fail.
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--realtime") {
            o.realtime = true;
        } else if (arg == "--paced") {
            o.paced = true;
        } else if (arg == "--window") {
            if (!value(&v))
                return false;
            if (!parseSize(v, &o.width, &o.height)) {
                *error = "--window wants WxH between 16 and 4096, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--safe-top") {
            long long n = 0;
            if (!value(&v))
                return false;
            if (!parseNumber(v, 0, 4096, &n)) {
                *error = "--safe-top wants pixels (0 or more), not \"" + v + "\"";
                return false;
            }
            o.safeTop = int(n);
        } else if (arg == "--assets") {
            if (!value(&o.assets))
                return false;
        } else if (arg == "--data-dir") {
            if (!value(&o.dataDir))
                return false;
        } else if (arg == "--seed") {
            long long n = 0;
            if (!value(&v))
                return false;
            // The upper limit is the largest 32-bit unsigned number, so the cast to unsigned below
            // loses nothing.
            if (!parseNumber(v, 0, 4294967295LL, &n)) {
                *error = "--seed wants a whole number, not \"" + v + "\"";
                return false;
            }
            // Tells "--seed 0" apart from no seed at all, which the number alone could not.
            o.seeded = true;
            o.seed = unsigned(n);
        } else if (arg == "--script") {
            if (!value(&o.script))
                return false;
        } else if (arg == "--log-level") {
            if (!value(&o.logLevel))
                return false;
            // Parsed only to refuse an unknown name early; the level itself is dropped and the
            // text is what stays in the options.
            engine::LogLevel level;
            if (!engine::Log::parseLevel(o.logLevel, &level)) {
                *error = "unknown log level \"" + o.logLevel + "\"";
                return false;
            }
        } else if (arg == "--service-url") {
            if (!value(&o.serviceUrl))
                return false;
        } else if (arg == "--language") {
            long long n = 0;
            if (!value(&v))
                return false;
            if (!parseNumber(v, 1, 12, &n)) {
                *error = "--language wants a language number from 1 to 12, not \"" + v + "\"";
                return false;
            }
            o.language = int(n);
        } else if (arg == "--pictures-dir") {
            if (!value(&o.picturesDir))
                return false;
        } else if (arg == "--open-links") {
            o.openLinks = true;
        } else if (arg == "--installed-apps") {
            if (!value(&o.installedApps))
                return false;
            // Keeps an empty list given on purpose distinct from the option being absent, when the
            // default list applies.
            o.hasInstalledApps = true;
        } else if (arg == "--host-log") {
            if (!value(&o.hostLog))
                return false;
        } else if (arg == "--demo") {
            o.demo = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--model") {
            long long n = 0;
            if (!value(&v))
                return false;
            // Starts at 1 because conflicts() reads model 0 as "not given".
            if (!parseNumber(v, 1, 2, &n)) {
                *error = "--model wants 1 (free) or 2 (to an order), not \"" + v + "\"";
                return false;
            }
            o.model = int(n);
        } else if (arg == "--levels") {
            long long n = 0;
            if (!value(&v))
                return false;
            if (!parseNumber(v, 1, 1000, &n)) {
                *error = "--levels wants a number of levels from 1 to 1000, not \"" + v + "\"";
                return false;
            }
            o.levels = int(n);
        } else if (arg == "--mistakes") {
            if (!value(&v))
                return false;
            if (!parseShare(v, &o.mistakes)) {
                *error = "--mistakes wants a share from 0 to 1, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--shots") {
            if (!value(&o.shotsDir))
                return false;
        } else if (arg == "--video") {
            if (!value(&o.video))
                return false;
        } else if (arg == "--monkey") {
            long long n = 0;
            if (!value(&v))
                return false;
            // Starts at 1 because 0 events means that --monkey is off, both in conflicts() and in
            // finish().
            if (!parseNumber(v, 1, 100000000, &n)) {
                *error = "--monkey wants a number of events from 1 to 100000000, not \"" + v + "\"";
                return false;
            }
            o.monkey = n;
        } else if (arg == "--record") {
            if (!value(&o.record))
                return false;
        } else if (arg == "--profile") {
            if (!value(&o.profile))
                return false;
        } else if (arg == "--no-draw") {
            o.noDraw = true;
        } else {
            *error = "unknown argument \"" + arg + "\"";
            // Names are compared whole, so "--seed=5" ends up here as well: a value has to be an
            // argument of its own.
            return false;
        }
    }
    // Done after the loop so that the order of the options does not matter: "--paced --headless"
    // is accepted just like "--headless --paced".
    if (const std::string why = conflicts(o); !why.empty()) {
        *error = why;
        return false;
    }
    *out = o;
    return true;
}

// Returns a string literal, which lives as long as the program, so the caller frees nothing. The
// ranges and defaults in the text are not derived from the parser: a change to, say, the 1 to 12
// of --language has to be made in the check, its error message and here.
const char* programUsage() {
    return "usage: donut [options]\n"
           "\n"
           "The donut game. Windowed by default (mouse = finger, Escape = back key); headless\n"
           "with --headless (no display or audio device needed, virtual time in fixed frames).\n"
           "\n"
           "options:\n"
           "  --headless        draw off screen; frames are drawn only for shots and captures\n"
           "  --realtime        headless frames paced at the frame interval in real time\n"
           "  --paced           headless: after each frame, the rest of its interval goes to\n"
           "                    the pictures being decoded ahead, as in play (waiting only\n"
           "                    while there are some)\n"
           "  --window WxH      window size in pixels (default 540x960; headless 1080x1920)\n"
           "  --safe-top PX     simulate a notch: the top PX pixels are outside the safe area\n"
           "  --assets DIR      folder of the game's assets (default: ../assets beside bin/);\n"
           "                    checked before the start: status 2 when it lacks a file or\n"
           "                    a node the game needs (donut-assets-check lists them)\n"
           "  --data-dir DIR    folder for settings (default $XDG_DATA_HOME/donut; --autoplay,\n"
           "                    --monkey and --profile: a fresh temporary folder, removed at\n"
           "                    the end, so the player's own settings stay untouched)\n"
           "  --seed N          seed the C random generator (unseeded by default)\n"
           "  --script FILE     run a script of commands, then exit (status 0, or 1 on failure)\n"
           "  --script -        run commands from standard input, one reply line each on standard\n"
           "                    output: ok, ok JSON, or error REASON\n"
           "  --log-level L     debug, info, warning, error or off (default info)\n"
           "  --service-url URL base address of the maker's web service (donut-service)\n"
           "  --language N      the device language the host reports, 1..12 (default: $LANG)\n"
           "  --pictures-dir D  where screenshots are saved (default: the pictures folder)\n"
           "  --open-links      open http/https app links in the browser (never via a shell)\n"
           "  --installed-apps L  package ids the host reports as installed, joined by ','\n"
           "                    (default: the game's own, com.quorvel.Glimbake.durudo)\n"
           "  --host-log FILE   one JSON line per host call: {\"call\":...,\"args\":[...]}\n"
           "  --demo            the engine's demo scene instead of the game\n"
           "  --autoplay        the game plays itself: front screens, then levels; one JSON\n"
           "                    summary line a level on standard output\n"
           "  --model 1|2       autoplay: the model (default: 1 and 2 in turn)\n"
           "  --levels N        autoplay: how many levels (default 1)\n"
           "  --mistakes P      autoplay: the share (0..1) of stations where it goes wrong\n"
           "  --shots DIR       autoplay: a picture of each screen and the level's captures\n"
           "  --video FILE      headless, with --script, --autoplay or --monkey: an MP4 of\n"
           "                    the run, 540 pixels wide at 30 frames a second (ffmpeg)\n"
           "  --record FILE     windowed: every touch and key as a script that replays the\n"
           "                    run headless (the file's first line says how)\n"
           "  --profile FILE    headless autoplay (in a page, its autoplay): frame times per\n"
           "                    screen, each level's time and resident memory, as JSON\n"
           "                    (every frame is drawn)\n"
           "  --no-draw         with --profile: frames are not drawn (update times only)\n"
           "  --monkey N        N random events (taps, drags, long presses, fingers,\n"
           "                    back) between the bot's play, with checks after each; a JSON\n"
           "                    line of the events each screen got on standard output\n"
           "  --help            print this text\n"
           "\n"
           "script commands, one a line ('#' at the start of a word begins a comment):\n"
           "  wait S                  run frames for S seconds (0..3600)\n"
           "  frames N                run N frames (0..216000)\n"
           "  tap P                   finger down and up at P, a frame apart\n"
           "  down P | move P | up P  one touch event at P, then a frame\n"
           "  drag A B [STEPS]        down at A, STEPS moves (default 20, one a frame), up at B\n"
           "  back                    the back key\n"
           "  dump -|FILE             the scene tree as JSON (- : in the reply)\n"
           "  state -|FILE            the game's state as JSON (its pinyin field names,\n"
           "                          TianQuanYanSe and the like: docs/glossary.md)\n"
           "  find PATH               every match of PATH with its box on screen, as JSON\n"
           "  shot FILE               a PNG of what the window shows\n"
           "  expect PATH visible|hidden|present|absent\n"
           "  quit                    end the script here\n"
           "P, A, B: a PATH or X,Y in window pixels (origin bottom-left).\n"
           "PATH: node names from the running scene joined by '/', each optionally NAME#TAG;\n"
           "'*' is one level of any name, '**' any depth. Of several matches the first in\n"
           "search order counts (parents before children): the bottom-most one.\n"
           "FILE: a regular file (replaced) or a new name; anything else is refused.\n"
           "Details: docs/program.md.\n";
}

}  // namespace donut
