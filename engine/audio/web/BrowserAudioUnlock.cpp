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
    var kinds = ["pointerdown", "touchstart", "keydown"];
    var onGesture = function() {
        state.gesture = true;
        var context = Module.SDL2 && Module.SDL2.audioContext;
        if (context && context.state !== "running") context.resume();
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
