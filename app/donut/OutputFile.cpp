/*
 * Guards and performs the writing of output files. checkOutputPath() judges what is at the path,
 * checkOutputFolder() tries the folder out, and writeOutputFile() repeats the first check, then
 * goes through a temporary file and a rename. Failures to create a file share one helper that
 * looks at the folder to find the real cause.
 */
#include "app/donut/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace donut {

namespace {

// Expects a mode from lstat: stat would follow a link, and the first case could never match.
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

// The folder a file at `path` goes into.
std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Why no file could be made in the folder of `path`, the creation having failed with `err`.
std::string whyNotCreated(const std::string& path, int err) {
    const std::string folder = folderOf(path);
    const std::string named = "\"" + folder + "\"";
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder. It may overwrite errno, which
    // is why the creation's error comes in as `err`.
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT
                   ? "its folder " + named + " does not exist"
                   : "its folder " + named + " cannot be reached: " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return named + " is not a folder";
    switch (err) {
        case ENOENT:  // the folder is there: a file system that makes no files (/proc, /sys)
        case EPERM:
            return "the folder " + named + " takes no new files";
        case EACCES:
            return "no permission to make a file in " + named;
        case EROFS:
            return named + " is on a read-only file system";
        default:
            return "no file can be made in " + named + ": " + std::strerror(err);
    }
}

}  // namespace

bool checkOutputPath(const std::string& path, std::string* error) {
    if (path.empty()) {
        *error = "empty file name";
        return false;
    }
    struct stat st {};
    // lstat looks at the link itself, so even a link whose target does not exist is found and
    // refused instead of passing for a new file.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return true;  // a new file
        *error = "cannot write \"" + path +
                 "\": " + (errno == ENOTDIR ? whyNotCreated(path, errno) : std::strerror(errno));
        return false;
    }
    if (S_ISREG(st.st_mode))
        return true;
    *error = "\"" + path + "\" is " + kindOf(st.st_mode) + ", not a regular file: not written";
    return false;
}

bool checkOutputFolder(const std::string& path, std::string* error) {
    if (path.empty()) {
        *error = "empty file name";
        return false;
    }
    // The process id keeps two running programs from using the same probe name, and O_EXCL makes a
    // name already taken fail rather than open that file.
    const std::string probe =
        folderOf(path) + "/.donut-probe-" + std::to_string(::getpid()) + ".tmp";
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot write \"" + path + "\": " + whyNotCreated(path, errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    // A folder that takes new files says nothing about the permissions of a file already there, so
    // that one is tried separately.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Opened without truncating: what is there stays as it is.
        const int existing = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (existing < 0) {
            *error = "cannot write \"" + path + "\": " + std::strerror(errno);
            return false;
        }
        ::close(existing);
    }
    return true;
}

bool writeOutputFile(const std::string& path, std::string_view bytes, std::string* error) {
    if (!checkOutputPath(path, error))
        return false;
    // The name extends `path` itself, so both lie in the same folder, as a rename that replaces
    // the target in one step needs.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot write \"" + path + "\": " + whyNotCreated(path, errno);
        // Returns without unlinking: this call created no file, and one already under that name is
        // not its own.
        return false;
    }
    bool ok = true;
    // write may take only part of the bytes, so the loop goes on from `done`; empty input skips it
    // and gives an empty file.
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += size_t(n);
    }
    // Kept now because the later close and unlink can change errno.
    int saved = ok ? 0 : errno;
    // The data is flushed before the rename, so the final name is not given to contents that have
    // yet to reach the disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        saved = errno;
    }
    // The close runs on failure too, but its own error counts only when nothing failed earlier, so
    // the first cause is reported.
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
