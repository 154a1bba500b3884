#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class Ref;

// What the frame loop lets go of a bounded amount a frame rather than all in one frame: the
// textures and studio files a purge drops, a big picture nobody needs any more. Each frame (a
// frame hook that is registered only while something waits) lets go of at most kBytesPerFrame of
// them, in the order given, each counting its bytes and at least kLeastBytes (letting go of a
// small texture or a parsed file costs more than its size says); one bigger than the budget goes
// alone in its frame. A block given with its pages (a picture of the window's size, which the C
// library unmaps when it is freed) has its pages handed back to the system first, by a worker
// thread, while it waits at the head of the queue (what follows it waits too); once they are
// back it counts only what was left and is let go of. That happens only while nothing else holds
// it: a block given with its pages must be out of everyone else's reach. Whatever is held
// elsewhere too is only let go of: its last holder frees it. Everything is let go of within
// pendingBytes() / kBytesPerFrame frames, plus one for each item bigger than the budget and two
// for each block whose pages go back.
class PacedRelease {
  public:
    static constexpr size_t kBytesPerFrame = size_t(1) << 20;
    static constexpr size_t kLeastBytes = size_t(64) << 10;

    PacedRelease() = delete;

    // Takes a reference, counting `bytes`.
    static void add(Ref* held, size_t bytes);
    static void add(std::shared_ptr<const void> held, size_t bytes);
    // Takes a reference to `held`, whose `bytes` at `data` are its own (and nobody else's to
    // reach: its pages are handed back off the frame loop).
    static void addPages(Ref* held, void* data, size_t bytes);

    // What still waits: items, and the bytes they count.
    static size_t pending();
    static size_t pendingBytes();

    // One frame's letting go, within `budget` bytes (at least one item or one page); returns the
    // bytes counted. The frame hook calls it.
    static size_t step(size_t budget = kBytesPerFrame);
    // Blocks until the page worker has handed back the pages it was given (tests; finishAll
    // waits for it too).
    static void waitForPages();
    // Lets go of everything at once (shut-down, a cache emptied, tests).
    static void finishAll();
};

}  // namespace engine
