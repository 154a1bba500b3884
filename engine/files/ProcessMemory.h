#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The memory this process holds in RAM (its resident set), as the kernel counts it.
class ProcessMemory {
  public:
    ProcessMemory() = delete;

    // Hands the memory freed so far back to the system. The C library keeps freed blocks for
    // later allocations, and of the screen-sized pictures a change of screen lets go it keeps
    // some and not others, so memory would seem to grow and shrink with play; called after a
    // purge of the caches, what is resident is what is in use. No effect under a sanitizer's
    // allocator. Measured as purge time of the frame loop: call it from the frame loop only
    // (MemoryHandBack does it on a worker).
    static void releaseFreedMemory();
    // The same without measuring: for any thread.
    static void trimFreedMemory();
    // Resident kibibytes of this process; -1 when the system does not say (no /proc).
    static int64_t residentKiB();
    // The resident kibibytes in the text of a "/proc/<pid>/statm" file (its second number, in
    // pages of `pageBytes`); -1 when the text is not one.
    static int64_t residentKiBFromStatm(const std::string& statm, int64_t pageBytes);
};

}  // namespace engine
