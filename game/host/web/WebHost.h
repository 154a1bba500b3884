#pragma once

#include <functional>
#include <string>

#include "game/host/HostBackend.h"

// The host of the game in a browser page (the web build's third backend of the host bridge,
// beside the JNI one and the desktop program's):
// - "onApp"/"onDownApp" open the link in a new tab, http and https links only (any other is
//   refused with a log line);
// - "getSDPictures" names a file in the program's memory ("/tmp/screenshots/donut-N.png") and
//   "savePrintScreen" (and "sendEmailPrintScreen", which a page cannot mail) offers that picture
//   to the player as a PNG download, then deletes it;
// - "getLanguage" answers the browser's language (navigator.language, BrowserHostRules);
// - "onExit" tells the page (Module.onDonutExit) and then the program's own `onExit`;
// - every call is logged ("host: <call>"), and no other app counts as installed
//   (`installedApps`).
class WebHost : public HostBackend {
  public:
    struct Options {
        std::function<void()> onExit;  // ends the program's frames
        int language = 0;              // --language N; 0: the browser's
    };

    explicit WebHost(Options options);

    bool callVoid(const char* method, const char* signature) override;
    bool callVoidWithText(const char* method, const char* signature,
                          const std::string& text) override;
    bool callText(const char* method, const char* signature, std::string* answer) override;

    // The package ids reported as installed: the game's own, so that it does not advertise
    // itself; in a browser no other app can be seen.
    static std::string installedApps();

  private:
    void offerPicture();

    Options options_;
    std::string picturePath_;  // the latest screenshot's file, until it is offered
    int pictures_ = 0;
};
