#pragma once

#include <string>

// Where the host reports the apps installed on the device: the package ids joined by ",".
// The JNI export of the host's APPListManager.setAppList and the desktop host both end here.
class APPListManager {
  public:
    APPListManager() = delete;

    // Replaces the installed-apps list of the game data with the pieces of `list`.
    static void setAppList(const std::string& list);
};
