/*
 * Walks the bytes once, from one UTF-8 sequence to the next, and copies or escapes each. The
 * decoder decides whether a sequence is valid and how long it is, a second test decides whether
 * its code point may be shown, and the loop moves on by what was used up.
 */
#include "engine/core/LogText.h"

#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

// The length of the valid UTF-8 sequence at `at` and its code point, or 0 when there is none.
size_t sequenceAt(std::string_view s, size_t at, uint32_t* codePoint) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative
    // numbers.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    uint32_t cp = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid and is not read past the end.
    if (at + length > s.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char c = byte(at + i);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point that needs this length; less is an overlong form. E0 80 AF decodes
    // to 0x2F, below 0x800, and is refused. Two-byte overlong forms are already out, since a lead
    // starts at C2.
    const uint32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    *codePoint = cp;
    return length;
}

bool printable(uint32_t cp) {
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F))
        return false;
    if (cp == 0x2028 || cp == 0x2029)  // line and paragraph separators
        return false;
    if ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069))  // direction overrides
        return false;
    return true;
}

void appendEscaped(std::string* out, unsigned char c) {
    // Room for four characters, such as \x1B, and the closing zero.
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", c);
    *out += text;
}

}  // namespace

std::string printableForLog(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        if (c == '\n' || c == '\r' || c == '\t' || c == '\\') {
            // The backslash is doubled so that a backslash and an n in the input cannot be
            // mistaken for an escaped line feed.
            out += '\\';
            out += c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\t' ? 't' : '\\';
            ++i;
            continue;
        }
        uint32_t cp = 0;
        const size_t length = sequenceAt(bytes, i, &cp);
        if (length == 0) {
            appendEscaped(&out, static_cast<unsigned char>(c));
            // Only one byte is skipped, so that the next may start a sequence of its own: E2 41
            // becomes \xE2A.
            ++i;
        } else if (!printable(cp)) {
            // Valid but not to be shown: each byte is escaped, so U+2028 becomes \xE2\x80\xA8.
            for (size_t k = 0; k < length; ++k)
                appendEscaped(&out, static_cast<unsigned char>(bytes[i + k]));
            i += length;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace engine
