#pragma once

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
    // Seconds between a save and the host's call.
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
    // Writes the capture, unless already written, to the path the host gives (an empty path
    // stops everything), then tells the host 0.3 s later through the running scene.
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

    engine::RefPtr<engine::RenderTexture> capture_;
    bool saved_ = false;
    int mode_ = 0;
};
