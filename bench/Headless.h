#pragma once

#include <benchmark/benchmark.h>

#include "engine/render/sdl/SdlDevice.h"
#include "engine/render/sdl/SdlPlatform.h"

namespace bench {

// Seconds for one memcpy of a w × h RGBA picture (best of several): the physical limit the
// drawing benchmarks are held against.
double pictureCopySeconds(int width, int height);

// Starts a headless w × h platform; false (the benchmark skipped) when there is none.
bool startHeadless(engine::SdlPlatform* platform, benchmark::State& state, int width, int height);

// Waits until the GPU has finished everything queued (a one-pixel read-back).
void finish(engine::SdlDevice* device);

}  // namespace bench
