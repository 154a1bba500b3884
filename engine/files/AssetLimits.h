#pragma once

#include <cstddef>

namespace engine {

// The most the engine reads of one asset file, by kind, in bytes. A file over its kind's limit is
// refused before it is read, with one log line, and the asset counts as missing. Each limit is
// far above what the game's own assets take (docs/limits.md lists them with what happens past
// them).
struct AssetLimits {
    // PNG pictures: no picture of at most 4096 × 4096 pixels needs more, even poorly compressed.
    static constexpr size_t kPictureBytes = 32u << 20;
    static constexpr size_t kStudioBytes = 8u << 20;        // studio scene files (".csb")
    static constexpr size_t kParticleBytes = 4u << 20;      // particle systems (".plist")
    static constexpr size_t kPropertyListBytes = 4u << 20;  // language files and other lists
    static constexpr size_t kBitmapFontBytes = 4u << 20;    // bitmap fonts (".fnt")
    static constexpr size_t kTrueTypeBytes = 32u << 20;     // TrueType and OpenType fonts
    static constexpr size_t kSoundEffectBytes = 8u << 20;   // effects, decoded whole into memory
    static constexpr size_t kMusicBytes = 32u << 20;        // background music, streamed
};

}  // namespace engine
