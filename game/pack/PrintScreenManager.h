#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/RenderTexture.h"

// The screenshot of the button bar's save button: a picture of the screen (one render texture
// as large as the window, made on first use and reused for the rest of the run), written to the
// file the host names and handed to the host to keep in the photo folder or to send by mail.
class PrintScreenManager {
  public:
    // The ways the host is told about a written picture.
    static constexpr int kModePhoto = 1;
    static constexpr int kModeEmail = 2;
    // The shortest time between a press and the host's call, seconds.
    static constexpr float kHostCallDelay = 0.3f;

    static PrintScreenManager* getInstance();
    // Drops the capture and the flags (for tests).
    static void resetInstance();

    PrintScreenManager(const PrintScreenManager&) = delete;
    PrintScreenManager& operator=(const PrintScreenManager&) = delete;

    // Draws the background, main and pop-up root layers (not the effect layer) into the capture
    // and returns it (still owned here). The new capture is not saved yet.
    engine::RenderTexture* printScreen();
    // Keeps the capture in the photo folder: mode 1, then beginSavePrintScreen().
    void savePrintScreen();
    // Sends the capture by mail: mode 2, then beginSavePrintScreen().
    void sendEmailPrintScreen();
    // Writes the capture, unless already written or being written, to the path the host gives
    // (an empty path stops everything). The host is told once the file is written, and no
    // sooner than 0.3 s after the press; a write that fails tells it nothing (one log line) and
    // leaves the capture unsaved, so that a later press tries again. A host without a place
    // for pictures has nothing written and is told 0.3 s after the press.
    void beginSavePrintScreen();
    // Tells the host about the written picture: "savePrintScreen" in mode 1,
    // "sendEmailPrintScreen" in mode 2.
    void savePrintScreening();

    engine::RenderTexture* getCapture() const { return capture_.get(); }
    bool getSaved() const { return saved_; }
    void setSaved(bool saved) { saved_ = saved; }
    int getMode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }

  private:
    PrintScreenManager() = default;

    // One press of "photo" or "email": its mode, and whether its 0.3 s are over.
    struct Press {
        int mode = 0;
        bool timeUp = false;
        bool told = false;
    };
    // One write of the capture and the presses waiting for it.
    struct Write {
        std::string path;
        bool finished = false;
        bool ok = false;
        std::vector<std::shared_ptr<Press>> waiting;
    };
    // Starts writing the capture to `path`; null (with a log line) when it cannot start.
    std::shared_ptr<Write> startWrite(const std::string& path);
    static void onWritten(const std::shared_ptr<Write>& write, bool ok);
    // Tells the host about `press` once its time is up and `write` (if any) has succeeded.
    static void tellWhenReady(const std::shared_ptr<Press>& press,
                              const std::shared_ptr<Write>& write);

    engine::RefPtr<engine::RenderTexture> capture_;
    // The write of the current capture, from its start until it fails or a new capture comes.
    std::shared_ptr<Write> write_;
    bool saved_ = false;
    int mode_ = 0;
};
