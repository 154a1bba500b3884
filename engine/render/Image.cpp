/*
 * Keeps a picture as RGBA bytes, four to a pixel with rows packed tightly, and converts it to and
 * from PNG with libpng's simplified API. Reading runs from readPngSize through decodePng, which
 * touches no Image and hands back its reason for failing, to initWithPixels, which takes over the
 * finished buffer. Saving encodes the whole PNG in memory before writeFileAtomically touches the
 * disk. The methods that set a size set the buffer with it, so pixels_ holds width_ × height_ × 4
 * bytes.
 */
#include "engine/render/Image.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

// Bypasses autorelease: the returned RefPtr holds the picture from the start.
RefPtr<Image> Image::createHeld() {
    return RefPtr<Image>::adopt(new Image());
}

Image* Image::create(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension)
        return nullptr;
    Image* image = create();
    image->reset(width, height);
    return image;
}

// Unlike reset, this asks for no zero fill, so count on no pixel's value before writing it.
Image* Image::createUnfilled(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension)
        return nullptr;
    Image* image = create();
    image->width_ = width;
    image->height_ = height;
    image->pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return image;
}

// Accepts 0 as a side, giving an empty buffer, where the sized create refuses it. A refused size
// leaves the old picture as it was.
bool Image::reset(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension)
        return false;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return true;
}

// `pixels` must hold width × height × 4 bytes and lie outside this picture's own buffer, which
// reset clears before the copy.
bool Image::initWithRgba(int width, int height, const uint8_t* pixels) {
    if (!reset(width, height))
        return false;
    if (!pixels_.empty())
        std::memcpy(pixels_.data(), pixels, pixels_.size());
    return true;
}

bool Image::readPngSize(const uint8_t* data, size_t size, int* width, int* height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length (4), type (4), width (4), height (4).
    if (!data || size < 24 || std::memcmp(data, kSignature, 8) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    // PNG stores numbers big-endian: bytes 00 00 01 2C give 300.
    auto be32 = [](const uint8_t* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    };
    const uint32_t w = be32(data + 16), h = be32(data + 20);
    // Larger values would not fit the int results.
    if (w > 0x7fffffffu || h > 0x7fffffffu)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// The results are written only on success and `why` only on failure, so it must not be null.
bool Image::decodePng(const uint8_t* data, size_t size, int* width, int* height, PixelBytes* pixels,
                      std::string* why) {
    int w = 0, h = 0;
    if (!readPngSize(data, size, &w, &h)) {
        *why = "the data is not a PNG picture (" + std::to_string(size) + " bytes)";
        return false;
    }
    // Checked before libpng sees the data, so a small file claiming a huge size never gets a
    // buffer.
    if (w < 1 || h < 1 || w > kMaxDimension || h > kMaxDimension) {
        *why = "a PNG of " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels is refused (at most " + std::to_string(kMaxDimension) + " on a side)";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        *why = std::string("unreadable PNG (") + png.message + ")";
        return false;
    }
    // The buffer below is sized from libpng's numbers, so they must equal the ones checked above.
    if (png.width != static_cast<png_uint_32>(w) || png.height != static_cast<png_uint_32>(h)) {
        png_image_free(&png);
        *why = "a PNG whose header disagrees with itself";
        return false;
    }
    // Makes libpng convert any PNG to 8-bit RGBA. PNG_IMAGE_SIZE reads the format, so it is set
    // first: 2 x 3 pixels need 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    // Every byte is written by the decoder: the picture is not cleared first.
    PixelBytes decoded;
    decoded.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, decoded.data(), 0, nullptr)) {
        *why = std::string("broken PNG (") + png.message + ")";
        png_image_free(&png);
        return false;
    }
    *width = w;
    *height = h;
    *pixels = std::move(decoded);
    return true;
}

bool Image::initWithPngBytes(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    PixelBytes pixels;
    std::string why;
    if (!decodePng(data, size, &w, &h, &pixels, &why)) {
        ENGINE_LOG_WARN("image: %s", why.c_str());
        return false;
    }
    return initWithPixels(w, h, std::move(pixels));
}

// On refusal the caller's buffer is not moved from.
bool Image::initWithPixels(int width, int height, PixelBytes&& pixels) {
    if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    return true;
}

bool Image::encodePng(std::vector<uint8_t>* out) const {
    out->clear();
    if (isEmpty())
        return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    // With no output buffer, this call only reports the size needed; the second call writes the
    // bytes.
    if (!png_image_write_to_memory(&png, nullptr, &bytes, 0, pixels_.data(), 0, nullptr))
        return false;
    out->resize(bytes);
    if (!png_image_write_to_memory(&png, out->data(), &bytes, 0, pixels_.data(), 0, nullptr)) {
        out->clear();
        return false;
    }
    out->resize(bytes);
    return true;
}

bool Image::writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    // A sibling of the target, so the rename stays within one file system; the process id keeps
    // processes apart.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // `ok` stands last so that each step, above all fclose, still runs after an earlier failure.
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // Renamed only once flushed and synced, so `path` shows either the old file or the complete
    // new one.
    if (ok)
        ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

bool Image::saveToFile(const std::string& path) const {
    std::vector<uint8_t> bytes;
    if (!encodePng(&bytes)) {
        ENGINE_LOG_WARN("image: cannot encode a %d x %d picture for \"%s\"", width_, height_,
                        path.c_str());
        return false;
    }
    if (!writeFileAtomically(path, bytes)) {
        ENGINE_LOG_WARN("image: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
