#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/files/ProcessMemory.h"

int main(int argc, char** argv) {
    engine::Log::setLevel(engine::LogLevel::Error);
    // Memory is handed out and back as in the program: a big block (a window-sized picture)
    // comes fresh from the system and goes back to it when freed.
    engine::ProcessMemory::returnLargeBlocksAtOnce();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
