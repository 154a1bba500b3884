#pragma once

namespace engine {

class GestureGateAudioEngine;

// Unlocks the game's sound with the page's first gesture: listens (once) for pointerdown,
// touchstart and keydown on the page, resumes SDL's AudioContext there (a browser resumes one
// only inside a gesture's handler), and the next frame unlocks `gate`.
class BrowserAudioUnlock {
  public:
    static void install(GestureGateAudioEngine* gate);
};

}  // namespace engine
