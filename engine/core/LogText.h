#pragma once

#include <string>
#include <string_view>

namespace engine {

// Bytes from outside (the network, a file) made safe for one log line: printable UTF-8 is kept
// as it is; a line feed, carriage return or tab becomes \n, \r or \t, a backslash \\, and every
// other byte that is not printable UTF-8 (control characters, C1 controls, line and paragraph
// separators, bidirectional overrides, bytes of no valid or an overlong sequence) is written as
// \xNN. The line then stays one line and shows exactly what came.
std::string printableForLog(std::string_view bytes);

}  // namespace engine
