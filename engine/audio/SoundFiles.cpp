/*
 * Turns an asset name into a checked path, or an empty string, logging a given name's trouble no
 * more than once.
 */
#include "engine/audio/SoundFiles.h"

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/AssetPaths.h"

namespace engine {

std::string SoundFiles::resolve(const std::string& file, size_t maxBytes) {
    const std::string path = AssetPaths::resolve(file);
    if (path.empty()) {
        // The record is kept by asset name and shared by both failures, so a file reported missing
        // stays quiet if later refused.
        if (firstReport(file))
            ENGINE_LOG_WARN("sound not found: \"%s\" (ignored)", file.c_str());
        return path;
    }
    std::string why;
    if (FileUtils::checkFile(path, maxBytes, &why) != FileUtils::ReadStatus::Read) {
        if (firstReport(file))
            ENGINE_LOG_WARN("sound \"%s\" refused: %s (ignored)", file.c_str(), why.c_str());
        return "";
    }
    return path;
}

}  // namespace engine
