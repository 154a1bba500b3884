#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// One timed call-back of a node (see Node::schedule).
struct Schedule {
    static constexpr double kTimeEpsilon = 1e-5;

    std::string key;
    std::function<void(float)> callback;
    float interval = 0;
    unsigned repeat = 0;
    float delay = 0;
    double elapsed = 0;
    unsigned fired = 0;
    bool removed = false;
    uint64_t heldFrame = 0;  // the frame whose schedules were being stepped when it was set
};

}  // namespace engine
