#pragma once

#include <stdio.h>

#include <cstdlib>

// Stops the fuzz run with a message when a property of the code under test does not hold; the
// input is then kept as a finding like a crash. The message goes straight to the standard error
// descriptor, also while a target has the stream pointed elsewhere.
inline void fuzzCheck(bool ok, const char* target, const char* what) {
    if (!ok) {
        dprintf(2, "%s: %s\n", target, what);
        std::abort();
    }
}
