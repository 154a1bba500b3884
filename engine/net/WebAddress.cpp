/*
 * Checks a text's scheme prefix without regard to case; the rest of the address is not parsed.
 */
#include "engine/net/WebAddress.h"

#include <cctype>
#include <cstring>

namespace engine {

bool isWebAddress(const std::string& text) {
    auto startsWith = [&text](const char* scheme) {
        const size_t n = std::strlen(scheme);
        if (text.size() <= n)
            return false;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) != scheme[i])
                return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace engine
