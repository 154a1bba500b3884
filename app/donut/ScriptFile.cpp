/*
 * Loads a script into memory, refusing unsuitable files before the read and oversized ones during
 * it. The checks run on the open descriptor rather than on the path, so the file that is judged is
 * also the one that is read. After a successful open, a failure sets the reason and clears `ok`,
 * and control still passes the single close at the end.
 */
#include "app/donut/ScriptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/donut/ScriptLimits.h"

namespace donut {

namespace {

// ENOTDIR counts as not found too: it comes from a path that goes through a plain file, such as
// "a.txt/b".
std::string openError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return "not found";
        case EACCES:
        case EPERM:
            return "permission denied";
        default:
            return std::strerror(error);
    }
}

}  // namespace

bool readScriptFile(const std::string& path, std::string* text, std::string* reason) {
    text->clear();
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *reason = openError(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        *reason = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        *reason = "a folder, not a file";
        ok = false;
    } else if (!S_ISREG(st.st_mode)) {
        *reason = "not a regular file";
        ok = false;
    } else if (static_cast<unsigned long long>(st.st_size) > ScriptLimits::kMaxFileBytes) {
        *reason = "larger than " + std::to_string(ScriptLimits::kMaxFileBytes) + " bytes";
        ok = false;
    }
    char buffer[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *reason = std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            // The end of the file ends the loop, not the size seen earlier, so a file that shrank
            // meanwhile still loads.
            break;
        } else if (text->size() + size_t(n) > ScriptLimits::kMaxFileBytes) {
            // The file grew while it was read.
            *reason = "larger than " + std::to_string(ScriptLimits::kMaxFileBytes) + " bytes";
            ok = false;
        } else {
            text->append(buffer, size_t(n));
        }
    }
    ::close(fd);
    // A read that fails half way must not hand back the part already appended.
    if (!ok)
        text->clear();
    return ok;
}

}  // namespace donut
