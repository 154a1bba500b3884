/*
 * Turns the engine's sound calls into Web Audio nodes in two halves. The C++ half resolves a name
 * to a path, gives the path a buffer number and a play its handle, brings values into range and
 * passes them on through `onMainThread`. The JavaScript half files its nodes under those numbers,
 * so a stop or a finished decode can find its source. Results come back by polling: a decode
 * leaves an entry in `ended`, and `takeDecodes`, run by a frame hook, marks the paths that failed.
 * A buffer's load must be sent before its first play, which `bufferFor` sees to.
 */
#include "engine/audio/web/WebAudioEngine.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/core/CostMeter.h"
#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/frame/Director.h"

// The JavaScript side, Module.donutWebAudio: the AudioContext (made by `unlock` inside the
// page's first gesture, or by the first play), the decoded buffers by number, the sources playing
// or waiting for their buffer by handle, the music, and the decodes ended since the C++ side last
// asked. `recent` keeps the latest sources and `lastMusic` the latest music, as records of what
// was asked for and what became of it (state "waiting", "playing", "stopped", "ended", "failed").
// clang-format off
EM_JS(void, donut_webaudio_install, (), {
    if (Module.donutWebAudio) {
        Module.donutWebAudio.reset();
        return;
    }
    var kRecent = 64;
    var a = Module.donutWebAudio = {
        context: null, decoder: null, output: null, musicGain: null, musicVolume: 1,
        paused: false, buffers: {}, sources: {}, music: null, lastMusic: null, ended: [],
        recent: new Map(), started: 0
    };
    // Null when the browser gives none (its reason goes to the C++ side once, as buffer 0).
    a.makeContext = function() {
        // After one failure `noContext` stays set, so later calls return null without trying again
        // or queueing the reason twice.
        if (a.context || a.noContext) return a.context;
        var context;
        try {
            context = new (window.AudioContext || window.webkitAudioContext)();
        } catch (e) {
            a.noContext = true;
            a.ended.push([0, String(e && e.message ? e.message : e)]);
            return null;
        }
        a.context = context;
        a.output = context.createGain();
        a.output.connect(context.destination);
        a.musicGain = context.createGain();
        // The volume may have been set before there was a context; `setMusicVolume` keeps it in
        // `musicVolume` for this moment.
        a.musicGain.gain.value = a.musicVolume;
        a.musicGain.connect(a.output);
        // A pause that came before the context existed is applied here, otherwise the new context
        // would run while the game is paused.
        if (a.paused) context.suspend();
        return context;
    };
    // Inside a gesture's handler, where a browser lets a context run.
    a.unlock = function() {
        var context = a.makeContext();
        // While paused the context is made but left suspended; `resume` starts it later.
        if (context && !a.paused && context.state !== "running") context.resume();
    };
    a.remember = function(record) {
        a.recent.set(record.handle, record);
        // A Map walks its keys in the order they were inserted, so the first key is the oldest
        // record: the 65th play drops the 1st.
        if (a.recent.size > kRecent) a.recent.delete(a.recent.keys().next().value);
    };
    a.load = function(id, path) {
        var buffer = a.buffers[id] = {state: "decoding", data: null, waiting: []};
        // Ends a decode without a sound: the effects and the music waiting for this buffer are
        // dropped as failed, and the reason is queued for `takeDecodes`. Handles stopped meanwhile
        // are no longer in `sources` and are skipped.
        var fail = function(why) {
            buffer.state = "failed";
            buffer.waiting.forEach(function(handle) {
                var source = a.sources[handle];
                if (!source) return;
                delete a.sources[handle];
                source.record.state = "failed";
            });
            buffer.waiting = [];
            if (a.music && a.music.record.buffer === id) {
                a.music.record.state = "failed";
                a.music = null;
            }
            a.ended.push([id, why]);
        };
        var bytes;
        try {
            bytes = FS.readFile(path);
        } catch (e) {
            fail("not readable");
            return;
        }
        // Copies just the file's bytes: the array may be a view into a larger buffer, and
        // decodeAudioData detaches the buffer it is given.
        var data = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        var decoding;
        try {
            var decoder = a.context || a.decoder || (a.decoder = new OfflineAudioContext(2, 1, 44100));
            decoding = decoder.decodeAudioData(data);
        } catch (e) {
            fail(String(e && e.message ? e.message : e));
            return;
        }
        decoding.then(function(decoded) {
            // `reset` may have replaced `buffers` during the decode, and a new engine counts from
            // 1 again, so the same number can mean another file. Comparing the object, not the
            // number, keeps a late result out of the new engine's buffers.
            if (a.buffers[id] !== buffer) return;
            buffer.state = "ready";
            buffer.data = decoded;
            var waiting = buffer.waiting;
            buffer.waiting = [];
            waiting.forEach(function(handle) {
                // A handle stopped while it waited has left `sources`, so it does not start now.
                if (a.sources[handle]) a.start(a.sources[handle]);
            });
            if (a.music && a.music.record.buffer === id && !a.music.node) a.startMusic();
            // The empty reason tells the C++ side that the decode succeeded.
            a.ended.push([id, ""]);
        }, function(error) {
            if (a.buffers[id] !== buffer) return;
            fail(error && error.message ? error.message : String(error));
        });
    };
    a.play = function(handle, id, loop, rate, pan, gain) {
        var record = {handle: handle, buffer: id, state: "waiting", loop: !!loop, rate: rate,
                      pan: pan, gain: gain};
        // Recorded before the checks, so that a play that fails at once also shows in `recent`.
        a.remember(record);
        var buffer = a.buffers[id];
        // The context is asked for even when the buffer is still decoding, because `start` uses
        // `a.context` without checking it.
        if (!a.makeContext() || !buffer || buffer.state === "failed") {
            record.state = "failed";
            return;
        }
        var source = a.sources[handle] = {record: record, node: null, gain: null};
        if (buffer.state === "ready") a.start(source);
        else buffer.waiting.push(handle);
    };
    a.start = function(source) {
        var context = a.context;
        var record = source.record;
        var node = context.createBufferSource();
        node.buffer = a.buffers[record.buffer].data;
        node.loop = record.loop;
        node.playbackRate.value = record.rate;
        var panner = context.createStereoPanner();
        panner.pan.value = record.pan;
        var gain = context.createGain();
        gain.gain.value = record.gain;
        node.connect(panner);
        panner.connect(gain);
        gain.connect(a.output);
        node.onended = function() {
            // Acts only if the handle still belongs to this source, so a late event cannot remove
            // another one stored under the same number.
            if (a.sources[record.handle] !== source) return;
            delete a.sources[record.handle];
            record.state = "ended";
            gain.disconnect();
        };
        source.node = node;
        source.gain = gain;
        node.start();
        // What the nodes play with, as the browser took it.
        record.rate = node.playbackRate.value;
        record.pan = panner.pan.value;
        record.gain = gain.gain.value;
        record.loop = node.loop;
        record.state = "playing";
        a.started++;
    };
    a.stop = function(handle) {
        var source = a.sources[handle];
        if (!source) return;
        // Taken out of `sources` first: for an effect still waiting for its decode this is the
        // whole stop, as it has no node yet.
        delete a.sources[handle];
        source.record.state = "stopped";
        if (!source.node) return;
        // Without this the stop would fire `onended` as well; the record has its final state
        // already.
        source.node.onended = null;
        source.node.stop();
        source.gain.disconnect();
    };
    a.stopAll = function() {
        // Object.keys makes a list of the handles beforehand, so `stop` can delete entries while
        // the loop runs.
        Object.keys(a.sources).forEach(function(handle) { a.stop(handle); });
    };
    a.playMusic = function(id, loop) {
        // The old music stops before the new buffer is looked at, so it is gone even if the new
        // one then fails or is still decoding.
        a.stopMusic();
        var record = a.lastMusic = {handle: 0, buffer: id, state: "waiting", loop: !!loop};
        var buffer = a.buffers[id];
        if (!a.makeContext() || !buffer || buffer.state === "failed") {
            record.state = "failed";
            return;
        }
        a.music = {record: record, node: null};
        if (buffer.state === "ready") a.startMusic();
    };
    a.startMusic = function() {
        var music = a.music;
        var node = a.context.createBufferSource();
        node.buffer = a.buffers[music.record.buffer].data;
        node.loop = music.record.loop;
        node.connect(a.musicGain);
        node.onended = function() {
            if (a.music !== music) return;
            a.music = null;
            music.record.state = "ended";
            node.disconnect();
        };
        music.node = node;
        node.start();
        music.record.loop = node.loop;
        music.record.state = "playing";
    };
    a.stopMusic = function() {
        var music = a.music;
        if (!music) return;
        a.music = null;
        music.record.state = "stopped";
        if (!music.node) return;
        music.node.onended = null;
        music.node.stop();
        music.node.disconnect();
    };
    a.setMusicVolume = function(volume) {
        a.musicVolume = volume;
        if (a.musicGain) a.musicGain.gain.value = volume;
    };
    a.pause = function() {
        a.paused = true;
        // Suspending stops the context's clock, so effects and music hold their position together,
        // and a source started meanwhile is heard from its beginning after `resume`.
        if (a.context) a.context.suspend();
    };
    a.resume = function() {
        a.paused = false;
        if (a.context) a.context.resume();
    };
    // A new engine starts from nothing but the context.
    a.reset = function() {
        a.stopAll();
        a.stopMusic();
        // Decodes still running find their buffer object gone from here and drop their result.
        a.buffers = {};
        a.ended = [];
        a.recent = new Map();
        a.lastMusic = null;
        a.started = 0;
        a.setMusicVolume(1);
        a.resume();
    };
});

// The decodes ended since the last call, a line each: the buffer's number, a space and why it
// failed (nothing after the space when it decoded); null when there are none.
EM_JS(char*, donut_webaudio_take_ended, (), {
    var a = Module.donutWebAudio;
    if (!a || a.ended.length === 0) return 0;
    var text = a.ended.map(function(e) { return e[0] + " " + e[1]; }).join("\n");
    a.ended = [];
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});

EM_JS(void, donut_webaudio_load, (int id, const char* path), {
    Module.donutWebAudio.load(id, UTF8ToString(path));
});
// An unsigned above 2147483647 reaches JavaScript as a negative number; `>>> 0` turns it back,
// e.g. -2147483648 into 2147483648. `donut_webaudio_stop` does the same, so both use the same key.
EM_JS(void, donut_webaudio_play, (unsigned handle, int id, int loop, double rate, double pan,
                                  double gain), {
    Module.donutWebAudio.play(handle >>> 0, id, loop, rate, pan, gain);
});
EM_JS(void, donut_webaudio_stop, (unsigned handle), {
    Module.donutWebAudio.stop(handle >>> 0);
});
EM_JS(void, donut_webaudio_stop_all, (), { Module.donutWebAudio.stopAll(); });
EM_JS(void, donut_webaudio_play_music, (int id, int loop), {
    Module.donutWebAudio.playMusic(id, loop);
});
EM_JS(void, donut_webaudio_stop_music, (), { Module.donutWebAudio.stopMusic(); });
EM_JS(void, donut_webaudio_music_volume, (double volume), {
    Module.donutWebAudio.setMusicVolume(volume);
});
EM_JS(void, donut_webaudio_pause, (), { Module.donutWebAudio.pause(); });
EM_JS(void, donut_webaudio_resume, (), { Module.donutWebAudio.resume(); });
EM_JS(void, donut_webaudio_reset, (), {
    if (Module.donutWebAudio) Module.donutWebAudio.reset();
});
// clang-format on

namespace engine {

namespace {

// Runs `call` on the page's main thread, which owns the JavaScript side: at once when this is
// that thread (the frame loop's), else posted there without waiting for it.
void onMainThread(std::function<void()> call) {
    if (emscripten_is_main_runtime_thread()) {
        call();
        return;
    }
    // The caller may have returned before the call runs, so the function lives on the heap and is
    // deleted by the main thread after running. For the same reason a `call` must capture its
    // values by copy, not by reference.
    auto* posted = new std::function<void()>(std::move(call));
    emscripten_async_run_in_main_runtime_thread(
        EM_FUNC_SIG_VI,
        +[](std::function<void()>* run) {
            (*run)();
            delete run;
        },
        posted);
}

// A value the caller gave that is no number becomes the neutral one.
float finiteOr(float value, float otherwise) {
    // Has to come before std::clamp, which passes NaN through, and an AudioParam throws on a value
    // that is not finite. An infinite pitch thus becomes 1, not the upper limit of 16.
    return std::isfinite(value) ? value : otherwise;
}

}  // namespace

WebAudioEngine::WebAudioEngine() {
    // Made where the frame loop runs, the page's main thread, which owns the JavaScript side.
    donut_webaudio_install();
}

WebAudioEngine::~WebAudioEngine() {
    if (AudioEngine::current() == this)
        AudioEngine::setCurrent(nullptr);
    // The hook's lambda holds `this`, so it must be gone before the object is. The reset below
    // uses nothing of the engine and may run after its end.
    if (watching_)
        Director::getInstance()->removeFrameHook(kFrameHookKey);
    onMainThread(donut_webaudio_reset);
}

// Numbers go by resolved path, so two names that lead to one file share a buffer and a decode. The
// first path gets 1, the next 2; 0 is kept free to mean "cannot be played" here and "no
// AudioContext" in the list of ended decodes.
int WebAudioEngine::bufferFor(const std::string& file, const std::string& path) {
    if (undecodable_.count(path))
        return 0;
    if (auto it = buffers_.find(path); it != buffers_.end())
        return it->second;
    const int id = nextBuffer_++;
    buffers_[path] = id;
    // Noted before the load is sent, since `takeDecodes` skips a number it does not find here and
    // stops polling once this map is empty.
    decoding_[id] = file;
    onMainThread([id, path] { donut_webaudio_load(id, path.c_str()); });
    watch();
    return id;
}

void WebAudioEngine::watch() {
    if (watching_)
        return;
    watching_ = true;
    Director::getInstance()->addFrameHook(kFrameHookKey, [this](float) { takeDecodes(); });
}

void WebAudioEngine::takeDecodes() {
    // The list of ended decodes belongs to the main thread's Module; another thread would not see
    // it.
    if (!emscripten_is_main_runtime_thread())
        return;
    // The text is allocated by the JavaScript side and freed below. For example "3 \n4 not
    // readable" gives buffer 3 with an empty reason, so it decoded, and buffer 4 with "not
    // readable".
    if (char* text = donut_webaudio_take_ended()) {
        for (const char* line = text; *line;) {
            const char* end = std::strchr(line, '\n');
            const std::string entry(line, end ? size_t(end - line) : std::strlen(line));
            // Without a newline this lands on the terminating zero, which ends the loop.
            line = end ? end + 1 : line + entry.size();
            const size_t space = entry.find(' ');
            if (space == std::string::npos)
                continue;
            const int id = std::atoi(entry.c_str());
            const std::string why = entry.substr(space + 1);
            if (id == 0) {
                ENGINE_LOG_WARN("audio: no AudioContext (%s); the game stays silent", why.c_str());
                continue;
            }
            auto asked = decoding_.find(id);
            if (asked == decoding_.end())
                continue;
            const std::string file = asked->second;
            decoding_.erase(asked);
            if (why.empty())
                continue;
            // `buffers_` is keyed by path, so the number is searched for. With the path in
            // `undecodable_`, `bufferFor` answers 0 before it looks at the number still kept
            // there.
            for (const auto& [path, buffer] : buffers_) {
                if (buffer == id) {
                    undecodable_.insert(path);
                    break;
                }
            }
            if (files_.firstReport(file))
                ENGINE_LOG_WARN("sound unreadable: \"%s\" (the browser cannot decode it: %s)",
                                file.c_str(), why.c_str());
        }
        std::free(text);
    }
    // Nothing is left to wait for, so the hook goes; the next decode or play registers it again
    // through `watch`.
    if (decoding_.empty() && watching_) {
        watching_ = false;
        Director::getInstance()->removeFrameHook(kFrameHookKey);
    }
}

void WebAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    CostMeter::Scope cost(CostMeter::Kind::Sound);
    const std::string path = files_.resolve(file, AssetLimits::kMusicBytes);
    // Returning here, or for a file known to be undecodable, leaves the music that is playing
    // untouched.
    if (path.empty())
        return;
    const int buffer = bufferFor(file, path);
    if (buffer == 0)
        return;
    onMainThread([buffer, loop] { donut_webaudio_play_music(buffer, int(loop)); });
    // A play makes the AudioContext when no gesture has: what the browser says of it is taken
    // with the decodes.
    watch();
}

void WebAudioEngine::stopBackgroundMusic() {
    onMainThread(donut_webaudio_stop_music);
}

void WebAudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is what `getBackgroundMusicVolume` returns: 1.5 is kept as 1, -0.2 as 0.
    volume_ = std::clamp(finiteOr(volume, 1), 0.0f, 1.0f);
    onMainThread([volume = double(volume_)] { donut_webaudio_music_volume(volume); });
}

// Returns the handle before the browser has done anything, so a nonzero handle means the play was
// asked for, not that it is heard: the decode may still fail. 0 means nothing was asked for.
unsigned WebAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) {
    CostMeter::Scope cost(CostMeter::Kind::Sound);
    const std::string path = files_.resolve(file, AssetLimits::kSoundEffectBytes);
    if (path.empty())
        return 0;
    const int buffer = bufferFor(file, path);
    if (buffer == 0)
        return 0;
    const unsigned handle = next_++;
    // After 4294967295 the counter wraps to 0, which is "no effect" to callers and to
    // `stopEffect`, so it moves on to 1.
    if (next_ == 0)
        next_ = 1;
    // Outside 1/16 .. 16 the browser's resampling is no longer a pitch the game could mean.
    const double rate = std::clamp(finiteOr(pitch, 1), 0.0625f, 16.0f);
    const double p = std::clamp(finiteOr(pan, 0), -1.0f, 1.0f);
    const double g = std::clamp(finiteOr(gain, 1), 0.0f, 1.0f);
    onMainThread([=] { donut_webaudio_play(handle, buffer, int(loop), rate, p, g); });
    watch();
    return handle;
}

void WebAudioEngine::preloadEffect(const std::string& file) {
    // Needs no AudioContext, so files can be preloaded before the first gesture; a later play
    // finds the same buffer by its path.
    const std::string path = files_.resolve(file, AssetLimits::kSoundEffectBytes);
    if (!path.empty())
        bufferFor(file, path);
}

void WebAudioEngine::stopEffect(unsigned handle) {
    if (handle == 0)
        return;
    onMainThread([handle] { donut_webaudio_stop(handle); });
}

void WebAudioEngine::stopAllEffects() {
    // Effects waiting for their decode are dropped too; the music is held apart from `sources` and
    // plays on.
    onMainThread(donut_webaudio_stop_all);
}

void WebAudioEngine::pauseAll() {
    onMainThread(donut_webaudio_pause);
}

void WebAudioEngine::resumeAll() {
    onMainThread(donut_webaudio_resume);
}

}  // namespace engine
