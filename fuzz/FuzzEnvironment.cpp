/*
 * Gives fuzz programs a silent log, a reset of process-wide state and a scratch folder. scratch()
 * makes the folder on first use and keeps its path in gScratch; writeScratch and clearScratch
 * reach it through that call, and an exit handler deletes it.
 */
#include "fuzz/FuzzEnvironment.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"

namespace {

std::string gScratch;

void removeScratch() {
    std::error_code ec;
    if (!gScratch.empty())
        std::filesystem::remove_all(gScratch, ec);
}

}  // namespace

void FuzzEnvironment::quietLog() {
    engine::Log::setLevel(engine::LogLevel::Debug);
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
}

void FuzzEnvironment::freshState() {
    engine::ResetRegistry::resetAll();
    // The frame driver drains the pool when it is reset, but a program that does not use it
    // does not link it (nor its reset).
    engine::AutoreleasePool::current().drain();
    // Comes last so that neither the reset nor the drain can leave another level or sink in place.
    quietLog();
}

const std::string& FuzzEnvironment::scratch() {
    if (gScratch.empty()) {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec)
            base = "/tmp";
        std::string pattern = (base / "donut-fuzz-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a writable string; gScratch is
        // set only once the folder exists.
        if (!::mkdtemp(pattern.data())) {
            std::perror("fuzz: cannot make a scratch folder");
            std::abort();
        }
        gScratch = pattern;
        // Registered once, since later calls find gScratch filled.
        std::atexit(removeScratch);
    }
    return gScratch;
}

std::string FuzzEnvironment::writeScratch(const std::string& name, std::string_view bytes) {
    const std::string path = scratch() + "/" + name;
    // An earlier file of the same name is replaced, not appended to.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

void FuzzEnvironment::clearScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}
