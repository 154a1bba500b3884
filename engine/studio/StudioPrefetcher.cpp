/*
 * Supplies the job DecodeAhead runs for a path: a read limited to kStudioBytes, then a parse.
 */
#include "engine/studio/StudioPrefetcher.h"

#include <string>

#include "engine/files/AssetLimits.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

bool parseStudioFile(const std::string& path, JsonDocument* document) {
    std::string text;
    if (FileUtils::readFileQuietly(path, &text, AssetLimits::kStudioBytes) !=
        FileUtils::ReadStatus::Read)
        return false;
    *document = JsonDocument::parseOffTheFrameLoop(text);
    // A failed parse has already overwritten the document, so its content counts only after true.
    return document->ok();
}

}  // namespace

StudioPrefetcher::StudioPrefetcher(int threads) : DecodeAhead(threads, parseStudioFile) {}

}  // namespace engine
