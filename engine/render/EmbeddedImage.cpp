/*
 * Text passes through three stages, each of which can refuse it: base64 to packed bytes, inflation
 * when the first two bytes look like a gzip or zlib header, and a signature check before the PNG
 * decoder. The helpers only report success or failure, and decode turns that into the log line.
 * The caller's image is not touched before the last stage.
 */
#include "engine/render/EmbeddedImage.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

// The value of one base64 digit, −1 for anything else.
int digitValue(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

// Base64 to bytes; white space (line breaks of a property list) is skipped, '=' ends the data.
bool fromBase64(const std::string& text, std::vector<uint8_t>* out) {
    out->clear();
    out->reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        // Padding is not required, and whatever follows it is ignored.
        if (c == '=')
            break;
        const int v = digitValue(c);
        if (v < 0)
            return false;
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        // Each digit adds six bits, and a byte leaves as soon as eight are waiting. "TWE=" has
        // digits 19, 22 and 4: after two, 1238 >> 4 = 77 ('M') leaves with four bits kept, after
        // the third comes 97 ('a'), and the last two bits are dropped. Older bits fall away in the
        // cast to uint8_t.
        if (count >= 8) {
            count -= 8;
            out->push_back(uint8_t(bits >> count));
        }
    }
    // Text that yields no byte, such as white space alone, counts as a failure.
    return !out->empty();
}

enum class Inflate { Ok, Broken, TooLarge };

// gzip or zlib data to bytes (the header says which), at most `limit` bytes.
Inflate inflateAll(const std::vector<uint8_t>& in, size_t limit, std::vector<uint8_t>* out) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK)  // 15 + 32: detect a gzip or zlib header
        return Inflate::Broken;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    out->clear();
    Inflate result = Inflate::Broken;
    uint8_t chunk[16384];
    for (;;) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        const int rc = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR, which zlib returns when it can make no progress, ends here too, so
        // truncated data is reported as Broken.
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        const size_t produced = sizeof chunk - z.avail_out;
        // The limit is tested before the chunk is appended, so the output never exceeds it,
        // however far a small input would expand.
        if (out->size() + produced > limit) {
            result = Inflate::TooLarge;
            break;
        }
        out->insert(out->end(), chunk, chunk + produced);
        if (rc == Z_STREAM_END) {
            result = Inflate::Ok;
            break;
        }
        if (produced == 0 && z.avail_in == 0)
            break;  // the data ends before the stream does
    }
    // Every way out of the loop leads here, because zlib's own state must be released on failure
    // as well.
    inflateEnd(&z);
    return result;
}

bool startsWith(const std::vector<uint8_t>& bytes, const char* magic, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

}  // namespace

bool EmbeddedImage::decode(const std::string& text, const std::string& source, Image* out) {
    std::vector<uint8_t> packed;
    if (!fromBase64(text, &packed)) {
        ENGINE_LOG_WARN("embedded picture of \"%s\": not base64 text", source.c_str());
        return false;
    }
    const bool gzip = packed.size() >= 2 && packed[0] == 0x1f && packed[1] == 0x8b;
    // In a zlib header the low four bits of the first byte are 8 (deflate) and the two bytes, read
    // as one big-endian number, divide by 31: 0x78 0x9c is 30876 = 31 * 996. A bare PNG starts
    // with 0x89, so it matches neither test and is passed on as it is.
    const bool zlib = packed.size() >= 2 && (packed[0] & 0x0f) == 8 &&
                      ((unsigned(packed[0]) << 8) | packed[1]) % 31 == 0;
    std::vector<uint8_t> bytes;
    if (gzip || zlib) {
        const Inflate r = inflateAll(packed, kMaxInflatedBytes, &bytes);
        if (r != Inflate::Ok) {
            ENGINE_LOG_WARN("embedded picture of \"%s\": %s", source.c_str(),
                            r == Inflate::TooLarge ? "larger than 32 MiB when inflated"
                                                   : "the compressed data is broken");
            return false;
        }
    } else {
        bytes.swap(packed);
    }
    // The lengths are passed explicitly because the TIFF signatures contain a zero byte, which
    // would cut a C string short.
    if (!startsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) {
        const bool tiff = startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4);
        ENGINE_LOG_WARN("embedded picture of \"%s\": %s, only PNG pictures are read",
                        source.c_str(), tiff ? "a TIFF picture" : "not a PNG picture");
        return false;
    }
    return out->initWithPngBytes(bytes.data(), bytes.size());  // logs its own refusal
}

}  // namespace engine
