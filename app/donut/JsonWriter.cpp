/*
 * Builds JSON by appending to the caller's string, each call returning the writer so that calls
 * chain. Commas, brackets and nesting are not tracked: the caller writes them in the right order.
 */
#include "app/donut/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace donut {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (1 to 4), or 0 when it is not one.
size_t utf8Length(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    unsigned min = 0;
    unsigned code = 0;
    // Bytes 0xc0 and 0xc1 could only begin overlong forms and those above 0xf4 only codes past
    // 0x10ffff, so they fall through to 0, as do stray continuation bytes.
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2, code = c & 0x1f, min = 0x80;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3, code = c & 0x0f, min = 0x800;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4, code = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to s[i + n - 1].
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    // Catches what the lead byte lets through: e0 80 80 decodes to 0, below the 0x800 a three-byte
    // form needs, and ed a0 80 to the surrogate 0xd800.
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return n;
}

}  // namespace

JsonWriter& JsonWriter::key(const std::string& name) {
    out_->push_back('"');
    *out_ += name;
    *out_ += "\": ";
    return *this;
}

// Copies unescaped bytes in whole runs: for a"b the quote at index 1 flushes "a", writes the
// escape and sets plain to 2, and the last flush adds "b".
JsonWriter& JsonWriter::string(const std::string& text) {
    std::string& out = *out_;
    out.push_back('"');
    size_t plain = 0;  // start of the run of bytes that need no escaping
    auto flush = [&](size_t end) { out.append(text, plain, end - plain); };
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        size_t n = 1;
        const char* escape = nullptr;
        char buffer[8];
        switch (c) {
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\t':
                escape = "\\t";
                break;
            default:
                if (c < 0x20) {
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    escape = buffer;
                } else {
                    n = utf8Length(text, i);
                    if (n == 0) {
                        // Only the one bad byte is replaced and the scan resumes right after it,
                        // so two stray bytes give two U+FFFD.
                        n = 1;
                        escape = "\\ufffd";
                    }
                }
        }
        if (escape) {
            flush(i);
            out += escape;
            plain = i + n;
        }
        // A valid multi-byte sequence is stepped over whole and stays in the current run.
        i += n;
    }
    flush(text.size());
    out.push_back('"');
    return *this;
}

JsonWriter& JsonWriter::integer(long long value) {
    // The longest 64-bit value takes 20 characters; to_chars adds no terminator, so the end
    // pointer sets the length.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_->append(buffer, end);
    return *this;
}

JsonWriter& JsonWriter::number(double value, int digits) {
    if (!std::isfinite(value) || value == 0)
        value = 0;  // no "-0" either
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits)
            .ptr;
    out_->append(buffer, end);
#else
    // A standard library without floating-point to_chars (the browser build's): printf's %g is
    // the same format (the program keeps the "C" locale).
    const int n = std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    // snprintf returns the length it wanted, or a negative value on error; the clamp keeps the
    // count within what the buffer holds.
    out_->append(buffer, size_t(std::clamp(n, 0, int(sizeof buffer) - 1)));
#endif
    return *this;
}

}  // namespace donut
