#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// The whole content of the file at `path`, byte for byte ("" when it cannot be read).
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testsupport
