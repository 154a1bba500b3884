#pragma once

#include <string>

namespace donut {

// The command line of the game program (see docs/program.md).
struct ProgramOptions {
    bool help = false;
    bool headless = false;
    bool realtime = false;
    // Headless: after each frame, what is left of the frame interval goes to the picture
    // decode-ahead, as the time between two frames would in play (waiting only while it works).
    bool paced = false;
    int width = 0;  // 0 = the mode's default (540 × 960 windowed, 1080 × 1920 headless)
    int height = 0;
    int safeTop = 0;
    std::string assets;   // "" = the "assets" folder beside the program's bin folder
    std::string dataDir;  // "" = $XDG_DATA_HOME/donut (or ~/.local/share/donut)
    // The runs that play by themselves (--autoplay, --monkey, and so --profile) without
    // --data-dir get a fresh temporary data folder, removed at their end: they must not touch
    // the player's own settings. Set by finish(), which then leaves dataDir to the program.
    bool temporaryDataDir = false;
    bool seeded = false;
    unsigned seed = 0;
    std::string script;
    std::string logLevel = "info";
    // The game's host and web service.
    std::string serviceUrl;     // base address of the maker's web service ("" = none)
    int language = 0;           // --language N: the device language the host reports (1..12)
    std::string picturesDir;    // where screenshots go ("" = the user's pictures folder)
    bool openLinks = false;     // open http/https app links in the browser
    std::string installedApps;  // package ids the host reports as installed, joined by ","
    bool hasInstalledApps = false;
    std::string hostLog;  // one JSON line per host call ("" = none)
    bool demo = false;    // the engine's demo scene instead of the game
    // The bot that plays by itself (docs/program.md).
    bool autoplay = false;
    int model = 0;  // --model 1|2; 0 = alternate
    int levels = 1;
    double mistakes = 0;   // 0..1
    std::string shotsDir;  // a picture of each screen and the captures ("" = none)
    std::string video;     // headless: an MP4 of what the window shows ("" = none)
    std::string record;    // windowed: every touch and key as a script ("" = none)
    std::string profile;   // headless autoplay: the frame times and memory as JSON ("" = none)
    bool noDraw = false;   // with --profile: frames are not drawn (update times only)
    long long monkey = 0;  // --monkey N: N seeded random events (0 = no monkey)

    // Fills in the defaults that depend on the mode and the environment (all but the temporary
    // data folder, which the program makes).
    void finish();
};

// Parses argv; false with a message in `error` for anything it does not understand.
bool parseProgramOptions(int argc, char** argv, ProgramOptions* out, std::string* error);
// The text printed by --help.
const char* programUsage();

}  // namespace donut
