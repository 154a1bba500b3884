/*
 * Feeds strings to printableForLog and compares the result: readable UTF-8 passes through, while
 * control characters, malformed bytes and some invisible characters come out as escapes.
 */
#include "engine/core/LogText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogText, PrintableUtf8StaysAndEverythingElseIsEscaped) {
    using namespace std::string_literals;
    struct Case {
        std::string in, out;
    };
    // A backslash is doubled so that it cannot be mistaken for an escape. C0 AF is an overlong
    // form of "/" (0x2F), and E2 80 A8 is valid UTF-8 but a line separator, so both are escaped.
    const Case cases[] = {
        {"plain text, 100% ok", "plain text, 100% ok"},
        {"Crème brûlée 甜甜圈 🍩", "Crème brûlée 甜甜圈 🍩"},
        {"two\nlines\r\tand a \\", "two\\nlines\\r\\tand a \\\\"},
        {"nul \0 bell \x07 esc \x1b[31m del \x7f"s, "nul \\x00 bell \\x07 esc \\x1B[31m del \\x7F"},
        {"C1 \xC2\x85 control", "C1 \\xC2\\x85 control"},
        {"lone \xFF and \x80 bytes", "lone \\xFF and \\x80 bytes"},
        {"overlong \xC0\xAF slash", "overlong \\xC0\\xAF slash"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"beyond \xF4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
        {"cut short \xE7\x94", "cut short \\xE7\\x94"},
        {"separator \xE2\x80\xA8 override \xE2\x80\xAE",
         "separator \\xE2\\x80\\xA8 override \\xE2\\x80\\xAE"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::printableForLog(c.in), c.out) << c.out;
}

}  // namespace
