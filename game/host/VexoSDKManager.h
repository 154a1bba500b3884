#pragma once

#include <string>

class HostBackend;

// Everything the game asks of its host application, in one place: leaving the game, opening
// another app or its store page, the rating page, the maker's "common" page, the device
// language and the place for a screenshot. Every operation calls a static method of the host's
// helper class through the installed backend (the JNI bridge on a device, the desktop host on a
// computer); a method the host does not have makes the operation do nothing.
class VexoSDKManager {
  public:
    VexoSDKManager() = delete;

    // The backend used by every operation (not owned); null makes every operation do nothing.
    static void setBackend(HostBackend* backend);
    static HostBackend* getBackend();

    static void onExit();
    static void showCommon();
    static void onCommon();
    // Asks the host for the device language and makes it current. An answer without a leading
    // number of 1 or more keeps the current language (asking again could never end).
    static void getLanguage();
    // Opens the tapped app: "onDownApp" when `download` (its recommend flag) and the promoted
    // apps' own-type flag are both set, "onApp" otherwise.
    static void onApp(const std::string& link, bool download);
    static void onAllInit();
    // The file path the host wants a screenshot written to. False when the host call could not
    // be made; an empty path means "do not save".
    static bool getSDPictures(std::string* path);
    static void savePrintScreen();
    static void sendEmailPrintScreen();

    // Opens the privacy policy viewer above every root layer (does not reach the host).
    static void onYinSiZhengCe();

    // The leading decimal number of `text` (0 when it does not start with a digit).
    static int readLeadingNumber(const std::string& text);
};
