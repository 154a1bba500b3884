/*
 * Walks the chain of top-level boxes in an MP4, reading 8 or 16 bytes of each and jumping ahead by
 * the size found there, so the cost grows with the number of boxes and not with the length of the
 * video. checkMp4File opens the file and takes its length once, then checkBoxes does the walk. The
 * first rule that fails ends the check with its reason in `why`, which stays untouched on success.
 */
#include "app/donut/video/Mp4Check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace donut {

namespace {

// More top-level boxes than any video of the game has: a file of many tiny boxes is not one.
constexpr int kMaxBoxes = 10000;

// Most significant byte first, as MP4 stores its numbers: the bytes 00 00 01 02 give 258. `count`
// is at most 8, or the first bytes would be shifted out.
uint64_t bigEndian(const unsigned char* bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Reads exactly `size` bytes at `offset`; false when the file holds fewer.
bool readAt(int fd, uint64_t offset, unsigned char* out, size_t size) {
    // pread may return fewer bytes than asked for, so the loop goes on from `done` until the whole
    // header is there.
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool checkBoxes(int fd, uint64_t fileSize, std::string* why) {
    if (fileSize == 0) {
        *why = "the file is empty";
        return false;
    }
    bool moov = false;
    uint64_t offset = 0;
    // `offset` never passes `fileSize`, because each box is compared with the bytes left before it
    // is stepped over. That keeps every `fileSize - offset` below from wrapping.
    for (int count = 0; offset < fileSize; ++count) {
        const std::string at = " at byte " + std::to_string(offset);
        if (count == kMaxBoxes) {
            *why = "more than " + std::to_string(kMaxBoxes) + " boxes";
            return false;
        }
        unsigned char header[16];
        if (fileSize - offset < 8 || !readAt(fd, offset, header, 8)) {
            *why = "cut short in a box header" + at;
            return false;
        }
        uint64_t size = bigEndian(header, 4);
        uint64_t headerSize = 8;
        // A size of 1 says that the real size is in the 8 bytes after the type.
        if (size == 1) {
            if (fileSize - offset < 16 || !readAt(fd, offset + 8, header + 8, 8)) {
                *why = "cut short in a box header" + at;
                return false;
            }
            size = bigEndian(header + 8, 8);
            headerSize = 16;
        } else if (size == 0) {
            size = fileSize - offset;  // the last box, up to the end
        }
        const std::string type(reinterpret_cast<const char*>(header + 4), 4);
        if (count == 0 && type != "ftyp") {
            *why = "it does not begin with an \"ftyp\" box: not an MP4";
            return false;
        }
        // Also keeps the walk moving: each accepted box takes it at least 8 bytes on.
        if (size < headerSize) {
            *why = "a box of " + std::to_string(size) + " bytes" + at;
            return false;
        }
        // Compared with the rest of the file, since `offset + size` could overflow for a 64-bit
        // size. In a file of 1000 bytes, a box of 200 at byte 900 has only 100 left and is
        // refused.
        if (size > fileSize - offset) {
            *why = "cut short: the \"" + type + "\" box" + at + " is " + std::to_string(size) +
                   " bytes long, the file ends " + std::to_string(fileSize - offset) +
                   " bytes after its start";
            return false;
        }
        moov = moov || type == "moov";
        offset += size;
    }
    if (!moov) {
        *why = "no \"moov\" box (the index ffmpeg writes last)";
        return false;
    }
    return true;
}

}  // namespace

bool checkMp4File(const std::string& path, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        *why = errno == ENOENT ? "no file was written"
                               : std::string("it cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0)
        *why = std::string("it cannot be read: ") + std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        *why = "not a regular file";
    else
        ok = checkBoxes(fd, uint64_t(st.st_size), why);
    ::close(fd);
    return ok;
}

}  // namespace donut
