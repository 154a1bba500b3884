// A page starts no programs: the C library of the browser build declares posix_spawnp but has
// none. The video encoder (ffmpeg) and the desktop host's link opener call it, and take its
// failure as they take any other: the run goes on without them, with their log line.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
    return ENOSYS;
}
