#pragma once

#include <string>

namespace engine {

// True when `text` is an http or https address: it starts with "http://" or "https://" (in any
// case) and names something after it. The HTTP client asks nothing else, and hosts open no
// other kind of link.
bool isWebAddress(const std::string& text);

}  // namespace engine
