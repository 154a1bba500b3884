#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The memory this process holds in RAM (its resident set), as the kernel counts it.
class ProcessMemory {
  public:
    ProcessMemory() = delete;

    // Blocks of kLargeBlockBytes and more (the pictures of the window's size, 8 MB) are handed
    // back to the system as soon as they are freed. The C library would otherwise keep freed
    // blocks for later allocations and, as it raises its own threshold after each large block
    // freed, keep some of the screen-sized pictures a change of screen lets go and not others, so
    // that memory would seem to grow and shrink with play. Smaller blocks are kept for reuse:
    // unmapping every picture at a change of screen made its frames slower. Set once at start,
    // before any picture. (Trimming the whole heap after each purge instead took milliseconds
    // and held the allocator's lock for them, so that even on a worker the frame loop waited.)
    // No effect under a sanitizer's allocator.
    static constexpr int kLargeBlockBytes = 4096 * 1024;
    static void returnLargeBlocksAtOnce();
    // Resident kibibytes of this process; -1 when the system does not say (no /proc).
    static int64_t residentKiB();
    // The resident kibibytes, settled first. Under AddressSanitizer, its allocator holds freed
    // memory in a quarantine (up to 256 MB) and hands free pages back on a timer, so what is
    // resident at a given moment swings by tens of megabytes with when it is read: the
    // quarantine is emptied and the free pages handed back now, so that what is resident is what
    // the program holds. That costs milliseconds: for measuring (the profile's memory at a
    // level's end), never in play. Without that sanitizer it is residentKiB().
    static int64_t settledResidentKiB();
    // The resident kibibytes in the text of a "/proc/<pid>/statm" file (its second number, in
    // pages of `pageBytes`); -1 when the text is not one.
    static int64_t residentKiBFromStatm(const std::string& statm, int64_t pageBytes);
};

}  // namespace engine
