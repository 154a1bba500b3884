/*
 * Supplies the function DecodeAhead's workers run for each path: read the file within the picture
 * size limit, then decode it as PNG, dropping the failure reason because the caller's ordinary
 * reading logs it.
 */
#include "engine/render/PicturePrefetcher.h"

#include "engine/files/AssetLimits.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

bool decodePicture(const std::string& path, PrefetchedPicture* picture) {
    std::vector<uint8_t> bytes;
    std::string why;
    return AssetPaths::readFile(path, &bytes, AssetLimits::kPictureBytes, &why) &&
           Image::decodePng(bytes.data(), bytes.size(), &picture->width, &picture->height,
                            &picture->pixels, &why);
}

}  // namespace

PicturePrefetcher::PicturePrefetcher(int threads) : DecodeAhead(threads, decodePicture) {}

}  // namespace engine
