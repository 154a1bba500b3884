// PNG pictures as the engine decodes them (asset pictures, app icons from the web service, and
// pictures carried inside particle files as base64 text). A decoded picture is the size its
// header says, within the limit, and survives being written and read again.
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/EmbeddedImage.h"
#include "engine/render/Image.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

const char* const kTarget = "png";

std::string base64(const uint8_t* data, size_t size) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < size; i += 3) {
        const size_t n = size - i < 3 ? size - i : 3;
        uint32_t v = uint32_t(data[i]) << 16;
        if (n > 1)
            v |= uint32_t(data[i + 1]) << 8;
        if (n > 2)
            v |= data[i + 2];
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += n > 1 ? kDigits[(v >> 6) & 63] : '=';
        out += n > 2 ? kDigits[v & 63] : '=';
    }
    return out;
}

void checkDecoded(const engine::Image& image) {
    const int w = image.getWidth(), h = image.getHeight();
    fuzzCheck(
        w >= 1 && h >= 1 && w <= engine::Image::kMaxDimension && h <= engine::Image::kMaxDimension,
        kTarget, "a decoded picture outside the size limit");
    fuzzCheck(image.getDataSize() == size_t(w) * size_t(h) * 4, kTarget,
              "the pixels do not fill the picture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzEnvironment::Input input;
    int headerW = 0, headerH = 0;
    const bool header = engine::Image::readPngSize(data, size, &headerW, &headerH);

    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (image->initWithPngBytes(data, size)) {
        checkDecoded(*image);
        fuzzCheck(header && headerW == image->getWidth() && headerH == image->getHeight(), kTarget,
                  "the decoded size is not the header's");
        // Written and read again, the same pixels (small pictures only, to keep the pace).
        if (size_t(image->getWidth()) * size_t(image->getHeight()) <= 128 * 128) {
            std::vector<uint8_t> png;
            fuzzCheck(image->encodePng(&png), kTarget, "a decoded picture cannot be encoded");
            engine::RefPtr<engine::Image> again(engine::Image::create());
            fuzzCheck(again->initWithPngBytes(png.data(), png.size()), kTarget,
                      "an encoded picture cannot be decoded");
            fuzzCheck(
                again->getWidth() == image->getWidth() &&
                    again->getHeight() == image->getHeight() &&
                    std::memcmp(again->getData(), image->getData(), image->getDataSize()) == 0,
                kTarget, "the pixels changed on the way through a file");
        }
    } else {
        fuzzCheck(image->isEmpty(), kTarget, "a refused picture changed the image");
    }

    // The same bytes as a picture inside a particle file (base64 text; gzip or zlib streams are
    // inflated first).
    engine::RefPtr<engine::Image> embedded(engine::Image::create());
    if (engine::EmbeddedImage::decode(base64(data, size), "fuzz.plist", embedded.get()))
        checkDecoded(*embedded);
    else
        fuzzCheck(embedded->isEmpty(), kTarget, "a refused embedded picture changed the image");
    return 0;
}
