#pragma once

#include <cstdio>
#include <functional>
#include <future>
#include <string>

#include "game/host/HostBackend.h"

// The host application of the desktop program: it answers the game's host calls the way the
// phone's host would, as far as a computer can. Every call is logged; with a host log file,
// each call also becomes one JSON line {"call":"<method>","args":[...]}.
class DesktopHost : public HostBackend {
  public:
    struct Options {
        int language = 0;              // --language N; 0: take it from `langEnv`
        std::string langEnv;           // the value of $LANG
        std::string picturesDir;       // --pictures-dir (default: the user's pictures folder)
        bool openLinks = false;        // --open-links: open http/https app links in the browser
        std::string hostLogPath;       // --host-log FILE; "" for none
        std::function<void()> onExit;  // ends the program (the host's "onExit")
        // Opens a link; the default runs xdg-open directly (never through a shell) and
        // collects it when it ends.
        std::function<void(const std::string&)> openLink;
    };

    explicit DesktopHost(Options options);
    ~DesktopHost() override;

    bool callVoid(const char* method, const char* signature) override;
    bool callVoidWithText(const char* method, const char* signature,
                          const std::string& text) override;
    bool callText(const char* method, const char* signature, std::string* answer) override;

    // The game's language number for a locale such as "fr_FR.UTF-8" (English for any other).
    static int languageForLocale(const std::string& locale);
    // The user's pictures folder: $XDG_PICTURES_DIR, else $HOME/Pictures.
    static std::string defaultPicturesDir();
    // True for links this host may hand to the browser: http and https only.
    static bool isWebLink(const std::string& link);
    // A JSON string literal of `text`.
    static std::string jsonQuote(const std::string& text);
    // Starts `program` (looked up on $PATH) with one argument, without a shell, and waits for
    // it on a thread of its own so that no dead process is left behind. The future gives its
    // exit status once it has been collected (-1 when it could not start or did not exit).
    static std::shared_future<int> spawnAndCollect(const std::string& program,
                                                   const std::string& argument);
    // The package ids reported as installed when the program is not told: the game's own, so
    // that it does not advertise itself.
    static std::string defaultInstalledApps();

  private:
    void record(const char* method, const std::string* arg);
    std::string nextPicturePath();

    Options options_;
    std::FILE* hostLog_ = nullptr;
};
