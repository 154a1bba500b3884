/*
 * Measures the process's resident memory by passing the text of /proc/self/statm to a separate
 * parser, which can therefore be run on any text, and sets the allocator's threshold for mapping
 * large blocks; every failed reading comes out as -1.
 */
#include "engine/files/ProcessMemory.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_UNDER_ASAN 1
#endif
#endif

#if defined(ENGINE_UNDER_ASAN)
// The sanitizer runtime's own call (its allocator interface; GCC installs no header for it).
extern "C" void __sanitizer_purge_allocator();
#endif

namespace engine {

int64_t ProcessMemory::residentKiBFromStatm(const std::string& statm, int64_t pageBytes) {
    if (pageBytes <= 0)
        return -1;
    // "size resident shared text lib data dt": whole numbers of pages.
    const char* p = statm.c_str();
    char* end = nullptr;
    // strtoll reports overflow only through errno and never clears it, so an old error would
    // reject good text.
    errno = 0;
    // The first number is parsed only to step past it.
    std::strtoll(p, &end, 10);
    if (end == p || errno != 0 || *end != ' ')
        return -1;
    p = end;
    const long long resident = std::strtoll(p, &end, 10);
    if (end == p || errno != 0 || resident < 0 || (*end != ' ' && *end != '\n' && *end != '\0'))
        return -1;
    // Multiplying first keeps the division exact for whole-KiB pages: 2560 pages of 4096 bytes
    // give 10240.
    return int64_t(resident) * pageBytes / 1024;
}

void ProcessMemory::returnLargeBlocksAtOnce() {
    // Setting the threshold explicitly also stops glibc from adjusting it by itself.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

int64_t ProcessMemory::settledResidentKiB() {
#if defined(ENGINE_UNDER_ASAN)
    __sanitizer_purge_allocator();
#endif
    return residentKiB();
}

int64_t ProcessMemory::residentKiB() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    return residentKiBFromStatm(std::string(buffer, size_t(n)), ::sysconf(_SC_PAGESIZE));
}

}  // namespace engine
