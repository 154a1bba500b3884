/*
 * Makes a uniquely named folder and deletes it with its contents on destruction; a non-empty path_
 * marks that there is something to delete.
 */
#include "app/donut/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace donut {

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty())
        return;
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

bool TemporaryFolder::make(const std::string& prefix, std::string* error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X in place, so pattern then holds the real name.
    if (!::mkdtemp(pattern.data())) {
        *error = "cannot make a temporary folder \"" + pattern + "\": " + std::strerror(errno);
        return false;
    }
    path_ = pattern;
    return true;
}

}  // namespace donut
