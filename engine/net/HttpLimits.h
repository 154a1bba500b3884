#pragma once

#include <cstddef>

namespace engine {

// Limits of one HTTP transfer. The defaults are the game's; tests set short ones.
struct HttpLimits {
    // Seconds allowed for connecting (name look-up included).
    double connectTimeout = 10;
    // Seconds allowed for the whole transfer, redirects included.
    double totalTimeout = 30;
    // A transfer slower than this many bytes per second ...
    long lowSpeedBytesPerSecond = 1024;
    // ... for this many whole seconds is aborted.
    long lowSpeedSeconds = 15;
    // Largest body accepted, in bytes; enforced while receiving.
    size_t maxBodyBytes = 1u << 20;
    // Redirects followed at most (only to http and https addresses).
    long maxRedirects = 3;
};

}  // namespace engine
