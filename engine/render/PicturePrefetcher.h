#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DecodeAhead.h"
#include "engine/render/Image.h"

namespace engine {

// A picture decoded ahead: its size and RGBA pixels, rows top first.
struct PrefetchedPicture {
    int width = 0;
    int height = 0;
    PixelBytes pixels;
};

// Reads and decodes PNG files ahead of their use on a few worker threads of its own, so that the
// frame loop only has to upload them (DecodeAhead). A file the workers could not read or decode
// is reported as failed, and the caller reads it again the usual way, with its usual log line.
class PicturePrefetcher : public DecodeAhead<PrefetchedPicture> {
  public:
    static constexpr int kThreads = 3;
    using Picture = PrefetchedPicture;

    // With 0 threads nothing is decoded ahead: files stay queued until taken back.
    explicit PicturePrefetcher(int threads = kThreads);
};

}  // namespace engine
