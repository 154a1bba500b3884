#pragma once

#include <cstdint>

namespace bench {

// Number of heap allocations (operator new) made by the process so far.
uint64_t allocationCount();

}  // namespace bench
