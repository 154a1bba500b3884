#pragma once

#include "engine/core/DecodeAhead.h"
#include "engine/json/JsonDocument.h"

namespace engine {

// Reads and parses studio files ahead of their use on a worker thread of its own, so that the
// frame loop only has to check and keep them (DecodeAhead, keyed by full path). A file the worker
// could not read or parse is reported as failed, and the loader reads it again the usual way,
// with its usual log line.
class StudioPrefetcher : public DecodeAhead<JsonDocument> {
  public:
    static constexpr int kThreads = 1;

    // With 0 threads nothing is parsed ahead: files stay queued until taken back.
    explicit StudioPrefetcher(int threads = kThreads);
};

}  // namespace engine
