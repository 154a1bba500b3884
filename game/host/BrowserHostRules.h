#pragma once

#include <string>

// The answers of the browser's host (game/host/web/WebHost) that need no browser, so that they
// are the same, and tested, on every build.
class BrowserHostRules {
  public:
    // The game's language number for a browser language tag such as "fr-FR", "zh-Hant-TW" or
    // "pt_BR" (navigator.language): zh 1, en 2, ar 3, pt 4, es 5, vi 6, id 7 (also the old tag
    // "in"), ru 8, fr 9, ko 10, ja 11, th 12; English for any other or none.
    static int languageForTag(const std::string& tag);
    // True for links the browser's host opens in a new tab: http and https only, with something
    // after the scheme.
    static bool isWebLink(const std::string& link);
    // The file name a screenshot is offered under: "donut-N.png".
    static std::string pictureName(int number);
};
