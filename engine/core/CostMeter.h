#pragma once

#include <array>
#include <cstdint>

#include "engine/core/CostMeter.h"

namespace engine {

// Wall time the frame loop spends in the kinds of work that make a frame slow: reading and
// decoding pictures, making and filling textures, drawing into and reading back render targets,
// loading studio files, parsing data files (property lists, particles, fonts, JSON), setting text,
// starting sounds, purging caches. Summed from scopes until taken (the program's frame-time report
// takes it after every frame). Only the frame loop's thread may add: workers of their own never
// measure here.
class CostMeter {
  public:
    enum class Kind { Decode, Texture, Target, ReadBack, Studio, Data, Text, Sound, Purge, Count };
    static constexpr int kKinds = int(Kind::Count);
    using Sums = std::array<int64_t, kKinds>;  // nanoseconds by kind

    CostMeter() = delete;

    // The clock scopes read (nanoseconds): the engine's wall clock, or a test's. Null restores
    // the wall clock.
    using Clock = int64_t (*)();
    static void setClock(Clock clock);

    // The report's name of a kind ("decode", "texture", ...).
    static const char* name(Kind kind);
    static void add(Kind kind, int64_t nanos);
    // What was added since the last take, and starts again from zero.
    static Sums take();

    // Adds the time from its making to its end to its kind. Time is counted once: while an inner
    // scope runs, the outer one's clock stands (a studio file whose build decodes a picture adds
    // the decoding to "decode" only).
    class Scope {
      public:
        explicit Scope(Kind kind);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        bool began_;
    };
    // The same, for work that begins in one call and ends in another (a render target's drawing).
    static void begin(Kind kind);
    static void end();
};

}  // namespace engine
