/*
 * Collects named reset functions in one list as their entries are constructed, and runs them
 * sorted by stage when asked.
 */
#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

struct Reset {
    ResetStage stage;
    std::string name;
    void (*reset)();
};

// Built on first use, because entries in other files register during static initialization, whose
// order between files is not fixed.
std::vector<Reset>& resets() {
    static std::vector<Reset> list;
    return list;
}

// The resets in the order they run: by stage, then by registration.
std::vector<const Reset*> ordered() {
    // These point into the list itself, so a reset must not register a new entry while they are in
    // use.
    std::vector<const Reset*> out;
    for (const Reset& r : resets())
        out.push_back(&r);
    // Stable, to keep the registration order within a stage.
    std::stable_sort(out.begin(), out.end(),
                     [](const Reset* a, const Reset* b) { return a->stage < b->stage; });
    return out;
}

}  // namespace

ResetRegistry::Entry::Entry(ResetStage stage, const char* name, void (*reset)()) {
    auto& list = resets();
    const bool known =
        std::any_of(list.begin(), list.end(), [&](const Reset& r) { return r.name == name; });
    if (!known)
        list.push_back(Reset{stage, name, reset});
}

void ResetRegistry::resetAll() {
    for (const Reset* r : ordered())
        r->reset();
    std::srand(kRandomSeed);
}

std::vector<std::string> ResetRegistry::names() {
    std::vector<std::string> out;
    for (const Reset* r : ordered())
        out.push_back(r->name);
    return out;
}

}  // namespace engine
