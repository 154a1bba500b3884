/*
 * Builds a PNG in a string: each row gets a filter byte, all rows are deflated in one go, and the
 * result is framed in chunks after the signature. An empty string means that the input did not fit
 * or the compression failed.
 */
#include "tools/service/PngEncoder.h"

#include <zlib.h>

namespace service {

namespace {

// Most significant byte first, as PNG requires: 2048 becomes 00 00 08 00.
void put32(std::string* out, uint32_t v) {
    out->push_back(static_cast<char>(v >> 24));
    out->push_back(static_cast<char>(v >> 16));
    out->push_back(static_cast<char>(v >> 8));
    out->push_back(static_cast<char>(v));
}

// One chunk: length, type, data, and the CRC over type and data.
void chunk(std::string* out, const char* type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out->append(body);
    put32(out, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

std::string PngEncoder::encode(int width, int height, const std::vector<uint8_t>& rgba) {
    // The signs are tested first, since a negative size cast to size_t would become huge.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return "";
    // Each row starts with its filter type: 0, none.
    std::string raw;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(rgba.data()) + rowBytes * y, rowBytes);
    }
    // Goes in as the capacity of the buffer, here the worst case, and comes back as the length
    // used; the resize below drops the unused tail.
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 6) != Z_OK)
        return "";
    packed.resize(packedSize);

    std::string header;
    put32(&header, static_cast<uint32_t>(width));
    put32(&header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, the first of which would otherwise end the string.
    header += std::string("\x08\x06\x00\x00\x00",
                          5);  // 8 bits, RGBA, deflate, no filter set, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(&png, "IHDR", header);
    chunk(&png, "IDAT", packed);
    chunk(&png, "IEND", "");
    return png;
}

}  // namespace service
