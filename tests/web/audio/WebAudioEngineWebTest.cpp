// The browser's sound backend (engine/audio/web/WebAudioEngine) behind the gesture gate and its
// unlock, as the web program installs them: a wasm program that runs in the page and writes one
// console line per case ("web-test ok NAME" or "web-test FAILED NAME: why") and a last line
// "web-test done P passed, F failed". It writes its sounds (WAV files it makes, and one file no
// browser can decode) into the program's file system at /assets/sound, as the asset pack lies
// there. Before its second case it writes "web-test waiting for a gesture": the browser test
// clicks the page then. The cases read what the backend did from the record its JavaScript side
// keeps (Module.donutWebAudio: the latest sources with the playback rate, pan, gain and loop
// their nodes took, and the music), the AudioContext's state and an analyser on its output.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <sys/stat.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/GestureGateAudioEngine.h"
#include "engine/audio/web/BrowserAudioUnlock.h"
#include "engine/audio/web/WebAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/render/AssetPaths.h"
#include "engine/scene/Scene.h"
#include "tests/web/support/WebCases.h"

// clang-format off
// A field of the record of the source `handle` (handle 0: the latest music, 1 << 31: the music
// kept by donut_probe_keep_music); "state" as a number: 1 waiting, 2 playing, 3 stopped,
// 4 ended, 5 failed. NaN when there is no such record.
EM_JS(double, donut_probe, (unsigned handle, const char* field), {
    var a = Module.donutWebAudio;
    var h = handle >>> 0;
    var record = h === 0 ? a.lastMusic : h === 2147483648 ? Module.keptMusic : a.recent.get(h);
    if (!record) return NaN;
    var name = UTF8ToString(field);
    if (name === "state")
        return ["waiting", "playing", "stopped", "ended", "failed"].indexOf(record.state) + 1;
    var value = record[name];
    return typeof value === "boolean" ? (value ? 1 : 0) : typeof value === "number" ? value : NaN;
});
// This stores a reference to the record, not a copy, so a state written into it after the next
// track starts still shows through handle 1 << 31.
EM_JS(void, donut_probe_keep_music, (), { Module.keptMusic = Module.donutWebAudio.lastMusic; });
// 0 no context, 1 suspended, 2 running, 3 closed.
EM_JS(int, donut_probe_context, (), {
    var context = Module.donutWebAudio && Module.donutWebAudio.context;
    return context ? ["suspended", "running", "closed"].indexOf(context.state) + 1 : 0;
});
// A running total: cases that come after other plays save it first and compare the difference.
EM_JS(int, donut_probe_started, (), { return Module.donutWebAudio.started; });
// The keys of the live sources. StopAllEndsEveryEffectButNotTheMusic expects 0 here while a track
// plays, so music must stay out of this table.
EM_JS(int, donut_probe_live, (), { return Object.keys(Module.donutWebAudio.sources).length; });
// NaN means no gain node has been made yet, and the case without an AudioContext relies on that to
// tell it from a volume of 0.
EM_JS(double, donut_probe_music_gain, (), {
    var gain = Module.donutWebAudio.musicGain;
    return gain ? gain.gain.value : NaN;
});
// The loudest sample on the backend's output just now (an analyser hung on it at the first ask).
EM_JS(double, donut_probe_level, (), {
    var a = Module.donutWebAudio;
    if (!a.output) return 0;
    if (!Module.probeAnalyser) {
        // Kept on Module so that later asks reuse the same analyser instead of hanging another one
        // on the output every frame.
        Module.probeAnalyser = a.context.createAnalyser();
        // Must match the length of the sample array below. At a 48 kHz context, 2048 samples are
        // the last 43 ms or so, so one ask can miss a short sound.
        Module.probeAnalyser.fftSize = 2048;
        // A side branch: the output keeps its other connections, and an analyser gives its data
        // without being connected onward itself.
        a.output.connect(Module.probeAnalyser);
    }
    var samples = new Float32Array(2048);
    Module.probeAnalyser.getFloatTimeDomainData(samples);
    var most = 0;
    for (var i = 0; i < samples.length; ++i) most = Math.max(most, Math.abs(samples[i]));
    return most;
});
// clang-format on

namespace {

using webtest::Case;
using webtest::Expect;

// Each number is the state's place in donut_probe's list plus one, so both lists must keep the
// same order. A state missing from that list reads as 0 and matches none of these. They are
// doubles because a probe can also give NaN, which equals nothing and so fails every == test.
constexpr double kWaiting = 1, kPlaying = 2, kStopped = 3, kEnded = 4, kFailed = 5;
// The value crosses into JavaScript as a signed 32-bit number, -2147483648; the >>> 0 in
// donut_probe turns it back into 2147483648 before the comparison.
constexpr unsigned kKeptMusic = 1u << 31;

// One case: `start` makes its calls, `done` is asked after every frame until it holds (or the
// case's seconds run out), then `check` gives "" when the case passed, else why not.
engine::WebAudioEngine* backend = nullptr;
// Asked directly for its unlocked state; main points it and `backend` at its static objects before
// the cases run.
engine::GestureGateAudioEngine* gate = nullptr;
std::vector<std::string> logLines;

// Chosen once in main, so the cases can make the same calls with or without the gate in front.
engine::AudioEngine* played = nullptr;  // the gate, or the backend itself

engine::AudioEngine* audio() {
    return played;
}

double probe(unsigned handle, const char* field) {
    return donut_probe(handle, field);
}

// An absolute tolerance, enough for values of the size used here. NaN gives false, so a missing
// record fails the check instead of slipping through.
bool near(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

// %g keeps six significant digits, so a value that misses near() by very little can print just
// like the wanted one. A missing record prints as nan.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The log lines so far that hold `part`.
int linesWith(const std::string& part) {
    // Counts the lines that reached the sink. A line the log folded away is not among them, so
    // cases that expect exactly one line move the log's clock on between their calls.
    int count = 0;
    for (const std::string& line : logLines)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// A 16-bit mono WAV of a sine at `hertz`, `seconds` long, at 44.1 kHz.
void writeTone(const std::string& path, double seconds, double hertz) {
    // The frame count is cut to a whole number, and each frame is one 2-byte sample: 1 second
    // gives 44100 frames and 88200 bytes of data.
    const uint32_t rate = 44100, frames = uint32_t(seconds * rate), bytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the value's bytes as they lie in memory. WAV wants little-endian numbers, and wasm
    // memory is little-endian, so no swapping is needed.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size of what follows this field: 4 bytes for "WAVE", 24 for the fmt chunk with its
    // header and 8 for the data header make 36, then the samples. A 1 second tone gives 88236, in
    // a file of 88244 bytes.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // Length of the fmt chunk's body, the six fields from here to the bits per sample.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per frame, then bits per sample. The three must agree with the
    // 16-bit mono samples written below.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The peak of 16000 is about 0.49 of full scale, well above the 0.1 that
    // AnEffectIsHeardOnTheOutput waits for. The cast to uint16_t keeps the bits of a negative
    // sample, so -1 is written as 0xFFFF.
    for (uint32_t i = 0; i < frames; ++i)
        u16(uint16_t(int16_t(std::lround(16000 * std::sin(2 * M_PI * hertz * i / rate)))));
}

// Has to run before the first case. The mkdir results are ignored, so a directory that is already
// there does no harm.
void writeSounds() {
    ::mkdir("/assets", 0755);
    ::mkdir("/assets/sound", 0755);
    // Short enough to end by itself within a case, so checks on an unlooped play of it must allow
    // for that; long.wav lasts 4 seconds at normal pitch.
    writeTone("/assets/sound/tone.wav", 0.3, 440);
    writeTone("/assets/sound/long.wav", 4, 330);
    writeTone("/assets/sound/music.wav", 1, 220);
    // Reserved for the case that plays a sound before its decode is done. If an earlier case
    // played or preloaded it, it could be decoded already and the wait would not be seen.
    writeTone("/assets/sound/late.wav", 2, 550);
    // The file exists and can be read, so it gets past the lookup and fails in the decoder, unlike
    // sound/none.wav, which is not there at all.
    std::ofstream("/assets/sound/broken.ogg", std::ios::binary)
        << "OggS but nothing a browser could decode";
}

// The order matters: the first case needs a page without a gesture, the second waits for the
// click, and the later ones need the gate open and the context running. Values shared between a
// case's steps are static because the steps run after this function has returned.
std::vector<Case> makeCases() {
    std::vector<Case> cases;
    // Starts at 1 so that the 0 the check wants can come only from the dropped play.
    static unsigned dropped = 1;
    cases.push_back(
        {"BeforeTheFirstGesturePlaysAreDroppedPreloadsDecodeAndNoContextIsMade",
         [] {
             dropped = audio()->playEffect("sound/tone.wav", false, 1, 0, 1);
             audio()->playBackgroundMusic("sound/music.wav", true);
             audio()->preloadEffect("sound/tone.wav");
             // Decoding these two files here also serves later cases, which expect plays of them
             // to be running within a few frames.
             audio()->preloadEffect("sound/long.wav");
         },
         [] { return backend->decodingCount() == 0; },
         [] {
             Expect e;
             e.that(dropped == 0, "a play before the gesture gave a handle");
             e.that(donut_probe_started() == 0, "a source started before the gesture");
             // NaN means there is no music record at all, so the request did not even leave a
             // waiting track behind.
             e.that(std::isnan(probe(0, "state")), "music asked for before the gesture");
             e.that(donut_probe_context() == 0, "an AudioContext made before the gesture");
             // Two plays were asked for, an effect and a track, yet the notice must appear once.
             e.that(linesWith("silent until the first tap") == 1, "no line for the drop");
             e.that(linesWith("unreadable") == 0, "a preload did not decode");
             return e.why;
         }});
    // The printed line is the signal for the click, so it must come out in the start step. Both
    // conditions are awaited because the gate can open before the context reports running. The 30
    // seconds leave time for the click to arrive from outside the program.
    cases.push_back({"TheFirstGestureMakesTheContextRunAndUnlocksTheGate",
                     [] { std::printf("web-test waiting for a gesture\n"); },
                     [] { return gate->isUnlocked() && donut_probe_context() == 2; },
                     [] {
                         Expect e;
                         e.that(linesWith("audio: unlocked by the first tap") == 1,
                                "no line for the unlock");
                         return e.why;
                     },
                     30});

    // Each play's asked values, and what its nodes must have taken (clamped where out of range).
    struct Play {
        const char* file;
        bool loop;
        float pitch, pan, gain;
        double rate, wantPan, wantGain;
    };
    // Stands for a value that is not a number; the table expects 1 in its place for both pitch and
    // gain.
    static const float nan = std::numeric_limits<float>::quiet_NaN();
    // The third row asks for pitch NaN, pan 3 and gain -2 and must get 1, 1 and 0. The fourth asks
    // for 100, -7 and NaN and must get 16, -1 and 1.
    static const std::vector<Play> plays = {
        {"sound/tone.wav", false, 1.5f, -0.5f, 0.25f, 1.5, -0.5, 0.25},
        {"sound/long.wav", true, 0.75f, 1, 1, 0.75, 1, 1},
        {"sound/long.wav", false, nan, 3, -2, 1, 1, 0},
        {"sound/long.wav", false, 100, -7, nan, 16, -1, 1},
    };
    static std::vector<unsigned> handles;
    static int startedBefore = 0;
    cases.push_back(
        {"APlayStartsASourceWithItsPitchPanGainAndLoop",
         [] {
             startedBefore = donut_probe_started();
             // Emptied first so that handles[i] belongs to plays[i] in the check.
             handles.clear();
             for (const Play& p : plays)
                 handles.push_back(audio()->playEffect(p.file, p.loop, p.pitch, p.pan, p.gain));
         },
         [] { return webtest::caseFrames() >= 2; },
         [] {
             Expect e;
             for (size_t i = 0; i < plays.size(); ++i) {
                 const Play& p = plays[i];
                 const unsigned h = handles[i];
                 const std::string which = "play " + std::to_string(i) + ": ";
                 e.that(h != 0, which + "handle 0");
                 for (size_t j = 0; j < i; ++j)
                     e.that(handles[j] != h, which + "a handle given twice");
                 const double state = probe(h, "state");
                 // An unlooped play may be over by now: the 0.3 second tone at rate 1.5 lasts 0.2
                 // seconds. A looped one has no end of its own and must still be playing.
                 e.that(state == kPlaying || (!p.loop && state == kEnded),
                        which + "state " + number(state));
                 e.that(near(probe(h, "rate"), p.rate), which + "rate " + number(probe(h, "rate")));
                 e.that(near(probe(h, "pan"), p.wantPan), which + "pan " + number(probe(h, "pan")));
                 e.that(near(probe(h, "gain"), p.wantGain),
                        which + "gain " + number(probe(h, "gain")));
                 // The probe gives a boolean as 1 or 0, and NaN for a missing field, which fails
                 // against both.
                 e.that(probe(h, "loop") == (p.loop ? 1 : 0), which + "loop");
             }
             e.that(donut_probe_started() == startedBefore + int(plays.size()),
                    "sources started: " + std::to_string(donut_probe_started() - startedBefore));
             return e.why;
         }});

    static double loudest = 0;
    cases.push_back({"AnEffectIsHeardOnTheOutput",
                     [] {
                         loudest = 0;
                         audio()->playEffect("sound/long.wav", true, 1, 0, 1);
                     },
                     [] {
                         // The analyser shows just the newest samples, so the maximum is carried
                         // from frame to frame.
                         loudest = std::max(loudest, donut_probe_level());
                         return loudest > 0.1;
                     },
                     [] { return std::string(); }, 5});

    static unsigned first = 0, second = 0;
    cases.push_back({"StopEndsThatEffectAloneAndUnknownHandlesAreIgnored",
                     [] {
                         first = audio()->playEffect("sound/long.wav", true, 1, 0, 1);
                         second = audio()->playEffect("sound/long.wav", true, 1, 0, 1);
                         audio()->stopEffect(first);
                         // 0 is what a refused play returns, so callers may well hand it back. The
                         // next call tries a number far past the newest handle.
                         audio()->stopEffect(0);
                         audio()->stopEffect(second + 1000);
                     },
                     [] { return webtest::caseFrames() >= 3; },
                     [] {
                         Expect e;
                         e.that(probe(first, "state") == kStopped,
                                "the stopped one: " + number(probe(first, "state")));
                         e.that(probe(second, "state") == kPlaying,
                                "the other: " + number(probe(second, "state")));
                         // This counts every live effect, so it holds only if those of earlier
                         // cases have been stopped as well.
                         e.that(donut_probe_live() == 1,
                                "sources live: " + std::to_string(donut_probe_live()));
                         return e.why;
                     }});

    static unsigned one = 0, two = 0;
    cases.push_back({"StopAllEndsEveryEffectButNotTheMusic",
                     [] {
                         // The track may still be decoding when the effects are stopped, so the
                         // case waits for it to leave the waiting state. Stopping the effects must
                         // not cancel a waiting track either.
                         audio()->playBackgroundMusic("sound/music.wav", true);
                         one = audio()->playEffect("sound/long.wav", true, 1, 0, 1);
                         // Looped although the tone is short: an unlooped one could finish by
                         // itself and read as ended instead of stopped.
                         two = audio()->playEffect("sound/tone.wav", true, 1, 0, 1);
                         audio()->stopAllEffects();
                     },
                     [] { return probe(0, "state") != kWaiting; },
                     [] {
                         Expect e;
                         e.that(probe(one, "state") == kStopped && probe(two, "state") == kStopped,
                                "an effect still playing");
                         e.that(donut_probe_live() == 0, "sources live");
                         e.that(probe(0, "state") == kPlaying,
                                "the music: " + number(probe(0, "state")));
                         return e.why;
                     }});

    // Each volume asked for, and the one the music plays at.
    static const std::vector<std::pair<float, float>> volumes = {
        {0.3f, 0.3f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.75f, 0.75f}};
    static std::string volumeWhy;
    cases.push_back({"TheMusicLoopsAtItsVolumeAndANewTrackReplacesTheOld",
                     [] {
                         volumeWhy.clear();
                         audio()->playBackgroundMusic("sound/music.wav", true);
                         // The node is read straight after the call, so a volume must take hold at
                         // once and not glide. Asking for 2 must give 1 and asking for -1 must
                         // give 0, in the gain node and in the getter alike. The last entry, 0.75,
                         // stays set for the check after the track change.
                         for (const auto& [asked, played] : volumes) {
                             audio()->setBackgroundMusicVolume(asked);
                             if (!near(donut_probe_music_gain(), played) ||
                                 audio()->getBackgroundMusicVolume() != played)
                                 volumeWhy = "volume " + number(asked) + " played at " +
                                             number(donut_probe_music_gain());
                         }
                         // Must come before the next track starts, since that one takes over
                         // lastMusic and handle 0.
                         donut_probe_keep_music();
                         audio()->playBackgroundMusic("sound/tone.wav", false);
                     },
                     [] { return probe(0, "state") != kWaiting && webtest::caseFrames() >= 2; },
                     [] {
                         Expect e;
                         e.that(volumeWhy.empty(), volumeWhy);
                         e.that(probe(kKeptMusic, "loop") == 1, "the first track did not loop");
                         e.that(probe(kKeptMusic, "state") == kStopped,
                                "the first track: " + number(probe(kKeptMusic, "state")));
                         e.that(probe(0, "state") == kPlaying && probe(0, "loop") == 0,
                                "the new track: " + number(probe(0, "state")));
                         e.that(near(donut_probe_music_gain(), 0.75), "the volume changed");
                         // Read back in the same step with no frame between, so the stop has to
                         // change the record's state immediately.
                         audio()->stopBackgroundMusic();
                         e.that(probe(0, "state") == kStopped, "stop left the music playing");
                         return e.why;
                     }});

    static unsigned paused = 0;
    static bool sawSuspended = false;
    cases.push_back({"PauseSuspendsEverythingAndResumeGoesOn",
                     [] {
                         sawSuspended = false;
                         paused = audio()->playEffect("sound/long.wav", true, 1, 0, 1);
                         audio()->pauseAll();
                     },
                     [] {
                         // Suspending finishes some time after pauseAll returns, so this step
                         // polls for it and then resumes once. Without the flag, the context still
                         // running in the first frames would end the case before any pause was
                         // seen.
                         if (!sawSuspended && donut_probe_context() == 1) {
                             sawSuspended = true;
                             audio()->resumeAll();
                         }
                         return sawSuspended && donut_probe_context() == 2;
                     },
                     [] {
                         Expect e;
                         e.that(probe(paused, "state") == kPlaying,
                                "after the resume: " + number(probe(paused, "state")));
                         return e.why;
                     }});

    // Both start at 1 so that the zeros wanted below must come from the two plays.
    static unsigned missingA = 1, missingB = 1;
    static int startedBeforeMissing = 0;
    cases.push_back({"AMissingFileIsLoggedOnceAndPlaysNothing",
                     [] {
                         startedBeforeMissing = donut_probe_started();
                         missingA = audio()->playEffect("sound/none.wav", false, 1, 0, 1);
                         // Past the log's own folding of a line repeated within 10 s.
                         engine::Log::advanceClock(11);
                         // A second effect, a preload and a track ask for the same missing file
                         // after the clock has moved, so a single line shows that the backend
                         // itself remembers what it reported.
                         missingB = audio()->playEffect("sound/none.wav", true, 1, 0, 1);
                         audio()->preloadEffect("sound/none.wav");
                         audio()->playBackgroundMusic("sound/none.wav", true);
                     },
                     [] { return true; },
                     [] {
                         Expect e;
                         e.that(missingA == 0 && missingB == 0, "a handle for a missing file");
                         e.that(linesWith("sound not found: \"sound/none.wav\"") == 1,
                                std::to_string(linesWith("sound/none.wav")) + " lines");
                         e.that(donut_probe_started() == startedBeforeMissing, "a source started");
                         return e.why;
                     }});

    static unsigned broken = 0;
    cases.push_back({"AFileTheBrowserCannotDecodeIsLoggedOnceAndThenPlaysNothing",
                     [] {
                         broken = audio()->playEffect("sound/broken.ogg", false, 1, 0, 1);
                         // Asks again while the first decode may still be running; the failure
                         // must still be logged once.
                         audio()->preloadEffect("sound/broken.ogg");
                     },
                     [] { return backend->decodingCount() == 0; },
                     [] {
                         Expect e;
                         e.that(broken != 0, "no handle while the decode was running");
                         e.that(probe(broken, "state") == kFailed,
                                "state " + number(probe(broken, "state")));
                         // The same call that gave a handle in the start step must now give 0,
                         // because the failed decode is remembered.
                         e.that(audio()->playEffect("sound/broken.ogg", false, 1, 0, 1) == 0,
                                "a handle for a file known to be undecodable");
                         // Moves past the log's folding, so that a second report from the two
                         // calls below would show up in the count.
                         engine::Log::advanceClock(11);
                         audio()->playBackgroundMusic("sound/broken.ogg", false);
                         audio()->preloadEffect("sound/broken.ogg");
                         e.that(linesWith("sound unreadable: \"sound/broken.ogg\"") == 1,
                                std::to_string(linesWith("sound/broken.ogg")) + " lines");
                         return e.why;
                     }});

    static unsigned early = 0, cancelled = 0;
    // Taken in the start step, because the early play will have moved on from waiting by the time
    // of the check.
    static double earlyState = 0, cancelledState = 0;
    static int startedBeforeLate = 0;
    cases.push_back({"APlayBeforeItsDecodeStartsWhenDecodedUnlessStoppedMeanwhile",
                     [] {
                         startedBeforeLate = donut_probe_started();
                         early = audio()->playEffect("sound/late.wav", false, 1.25f, 0.5f, 0.5f);
                         cancelled = audio()->playEffect("sound/late.wav", false, 1, 0, 1);
                         // Stopped before any sound exists. The end of the decode must then pass
                         // over this play and start the other one alone.
                         audio()->stopEffect(cancelled);
                         earlyState = probe(early, "state");
                         cancelledState = probe(cancelled, "state");
                     },
                     [] { return probe(early, "state") != kWaiting && webtest::caseFrames() >= 2; },
                     [] {
                         Expect e;
                         e.that(earlyState == kWaiting, "not waiting: " + number(earlyState));
                         e.that(cancelledState == kStopped, "the stop did not take");
                         e.that(
                             probe(early, "state") == kPlaying && near(probe(early, "rate"), 1.25),
                             "the early play: " + number(probe(early, "state")));
                         e.that(probe(cancelled, "state") == kStopped, "the stopped one started");
                         // Two plays were asked for but one source may start, which catches a
                         // cancelled play that sounded briefly even if its record says stopped.
                         e.that(donut_probe_started() == startedBeforeLate + 1,
                                "sources started: " +
                                    std::to_string(donut_probe_started() - startedBeforeLate));
                         return e.why;
                     }});
    return cases;
}

// In a page whose browser gives no AudioContext (the browser test makes its constructor throw),
// played without the gate.
std::vector<Case> noContextCases() {
    std::vector<Case> cases;
    static unsigned handle = 0;
    cases.push_back(
        {"ABrowserWithoutAnAudioContextIsLoggedOnceAndNothingPlays",
         [] {
             audio()->preloadEffect("sound/tone.wav");
             handle = audio()->playEffect("sound/tone.wav", false, 1, 0, 1);
             audio()->playBackgroundMusic("sound/music.wav", true);
         },
         [] { return linesWith("audio: no AudioContext") > 0 && backend->decodingCount() == 0; },
         [] {
             Expect e;
             // After this step the calls below would each be able to log again, so one line in
             // total means the lack of a context is reported once for the whole run.
             engine::Log::advanceClock(11);
             audio()->playEffect("sound/tone.wav", true, 1, 0, 1);
             audio()->pauseAll();
             audio()->resumeAll();
             e.that(linesWith("audio: no AudioContext (no sound here)") == 1,
                    std::to_string(linesWith("AudioContext")) + " lines");
             e.that(probe(handle, "state") == kFailed, "state " + number(probe(handle, "state")));
             // NaN shows that no gain node was made, as opposed to one set to 0.
             e.that(std::isnan(donut_probe_music_gain()), "a music gain");
             e.that(donut_probe_started() == 0, "a source started");
             return e.why;
         }});
    return cases;
}

}  // namespace

// Argument: the group of cases, "all" (the default) or "nocontext".
int main(int argc, char** argv) {
    const std::string group = argc > 1 ? argv[1] : "all";
    // Set before the engine objects are made, so that linesWith also sees what they log while
    // starting.
    engine::Log::setSink([](engine::LogLevel, const std::string& line) {
        logLines.push_back(line);
        std::printf("log: %s\n", line.c_str());
    });
    writeSounds();
    // With this root, "sound/tone.wav" in the cases means the file written to
    // /assets/sound/tone.wav.
    engine::AssetPaths::setRoot("/assets");
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    // Static, so that `backend` and `gate` still point at living objects in any frame callback
    // that runs after main returns. The gate is given the backend's address, so the backend comes
    // first.
    static engine::WebAudioEngine web;
    static engine::GestureGateAudioEngine gated(&web);
    backend = &web;
    gate = &gated;
    engine::BrowserAudioUnlock::install(gate);
    // Going straight to the backend lets the "nocontext" group run without a click. The cast gives
    // both branches a common pointer type.
    played = group == "nocontext" ? static_cast<engine::AudioEngine*>(backend) : gate;
    std::vector<Case> cases = group == "nocontext" ? noContextCases() : makeCases();
    std::printf("web-test group %s: %zu cases\n", group.c_str(), cases.size());
    // Undoes what a case can leave behind, such as looping effects, a track or the 0.75 volume. It
    // talks to the backend directly, so it does not depend on whether the gate is open.
    webtest::runCases(std::move(cases), [] {
        backend->stopAllEffects();
        backend->stopBackgroundMusic();
        backend->setBackgroundMusicVolume(1);
    });
    return 0;
}
