#pragma once

namespace engine {

class GestureGateAudioEngine;

// Unlocks the game's sound with the page's first gesture: listens for pointerdown, pointerup,
// touchstart, touchend and keydown on the page until one of them is a gesture to the browser
// (user activation: a touch counts at its end), makes or resumes the AudioContext of
// WebAudioEngine there (a browser lets one start only inside a gesture's handler), and the next
// frame unlocks `gate`.
class BrowserAudioUnlock {
  public:
    static void install(GestureGateAudioEngine* gate);
};

}  // namespace engine
