#pragma once

#include <string>
#include <vector>

namespace engine {

// When a reset runs among the others: pending work first, so that nothing calls back into state
// already reset; then the frame driver with its scene, the nodes kept outside it, the state the
// nodes used, and last the services and caches everything else read from.
enum class ResetStage : int {
    PendingWork = 0,  // network requests, picture writes
    FrameDriver = 1,  // the frame driver: its scene, actions, schedules, listeners, pool
    Nodes = 2,        // nodes held for the whole process (the game's root layers)
    State = 3,        // managers, records, tables and slots
    Services = 4,     // caches, node types, search paths, settings, current devices
};

// Everything that lives for the whole process and holds state (a singleton, a cache, a current
// device, a queue of pending work) registers beside that state how to put it back as a fresh
// process has it. resetAll() runs every registered reset, stage by stage (in the order of
// registration within a stage, which must not matter), and then seeds the C library's random
// generator with kRandomSeed, so that a run after a reset is the same as the first.
//
//     namespace {
//     const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "AppManager",
//                                               [] { AppManager::resetInstance(); });
//     }
//
// For tests, which play many launches in one process. A name registered twice (the same code
// linked into a program twice) keeps its first reset.
class ResetRegistry {
  public:
    ResetRegistry() = delete;

    static constexpr unsigned kRandomSeed = 1;

    class Entry {
      public:
        Entry(ResetStage stage, const char* name, void (*reset)());
    };

    static void resetAll();
    // The names of the registered resets, in the order resetAll() runs them.
    static std::vector<std::string> names();
};

}  // namespace engine
