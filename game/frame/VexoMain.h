#pragma once

// The spine the host calls into: start-up, and the app going to the background and back.
class VexoMain {
  public:
    // Launching has finished: configures the frame driver, builds the root scene, starts the
    // app-list downloads, then shows the consent dialog (first start) or the logo. True.
    static bool applicationDidFinishLaunching();
    // Drawing, actions and timers stop; nothing is saved here.
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();

    // Builds the root scene: the game's view slots, search paths, the scene, the five root
    // layers, the saved state.
    void onRun();

    // The frame interval the game runs at (seconds).
    static constexpr float kFrameInterval = 0.016666668f;
};
