/*
 * Puts a complete new file at a path or reports why it could not. The path is checked first, then
 * the bytes go to a temporary file that is synced and closed. Only after that does a rename put it
 * in place, and a failure once the temporary file is open ends with its removal.
 */
#include "app/donut/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace donut {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

}  // namespace

bool checkOutputPath(const std::string& path, std::string* error) {
    if (path.empty()) {
        *error = "empty file name";
        return false;
    }
    struct stat st {};
    // lstat examines a link itself, where stat would follow it and describe the target.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return true;  // a new file
        *error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    if (S_ISREG(st.st_mode))
        return true;
    *error = "\"" + path + "\" is " + kindOf(st.st_mode) + ", not a regular file: not written";
    return false;
}

bool writeOutputFile(const std::string& path, std::string_view bytes, std::string* error) {
    if (!checkOutputPath(path, error))
        return false;
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    // write may take fewer bytes than asked, so the loop carries on from done; empty input skips
    // it and yields an empty file.
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += size_t(n);
    }
    // Keeps the errno of the first failure, which the calls below could overwrite.
    int saved = ok ? 0 : errno;
    // Synced before the rename, or a crash could leave the final name on incomplete data.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        saved = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        *error = "cannot write \"" + path + "\": " + std::strerror(saved ? saved : EIO);
    }
    return ok;
}

}  // namespace donut
