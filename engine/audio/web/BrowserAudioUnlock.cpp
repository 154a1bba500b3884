#include "engine/audio/web/BrowserAudioUnlock.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "engine/audio/GestureGateAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/frame/Director.h"

// clang-format off
EM_JS(void, donut_audio_listen, (), {
    if (Module.donutAudio) return;
    var state = Module.donutAudio = {gesture: false};
    // A touch's pointerdown and touchstart are no gesture to a browser, its pointerup and
    // touchend are: an event that does not let sound start is let pass, and the next one tried.
    var kinds = ["pointerdown", "pointerup", "touchstart", "touchend", "keydown"];
    var onGesture = function() {
        if (navigator.userActivation && !navigator.userActivation.isActive) return;
        state.gesture = true;
        if (Module.donutWebAudio) Module.donutWebAudio.unlock();
        kinds.forEach(function(kind) { window.removeEventListener(kind, onGesture, true); });
    };
    kinds.forEach(function(kind) { window.addEventListener(kind, onGesture, true); });
});

EM_JS(int, donut_audio_gesture_seen, (), {
    return Module.donutAudio && Module.donutAudio.gesture ? 1 : 0;
});
// clang-format on

namespace engine {

void BrowserAudioUnlock::install(GestureGateAudioEngine* gate) {
    donut_audio_listen();
    Director::getInstance()->addFrameHook("engine.audio.unlock", [gate](float) {
        if (!donut_audio_gesture_seen())
            return;
        ENGINE_LOG_INFO("audio: unlocked by the first tap");
        gate->unlock();
        Director::getInstance()->removeFrameHook("engine.audio.unlock");
    });
}

}  // namespace engine
