#pragma once

#include <cstddef>

namespace donut {

// What the script driver accepts from a script or an interactive client (docs/limits.md).
struct ScriptLimits {
    // A script file, read whole before it runs.
    static constexpr size_t kMaxFileBytes = size_t(1) << 20;
    // One line of a script or of standard input (a longer line is refused, the run goes on).
    static constexpr size_t kMaxLineBytes = size_t(64) << 10;
    // `wait`: seconds of virtual time; `frames`: frames; one hour either way.
    static constexpr double kMaxWaitSeconds = 3600;
    static constexpr long long kMaxFrames = 216000;
    // `drag`: moves between down and up.
    static constexpr long long kMaxDragSteps = 10000;
    // Touch points: window pixels either side of the origin.
    static constexpr double kMaxCoordinate = 100000;
};

}  // namespace donut
