#pragma once

#include <cstddef>
#include <string>

namespace engine {

class Image;

// A picture carried inside a text file, as particle-designer files embed theirs
// ("textureImageData"): base64 text of gzip- or zlib-compressed PNG bytes (an uncompressed PNG
// is taken as well). Only PNG pictures are decoded.
class EmbeddedImage {
  public:
    // The most bytes a picture may inflate to; anything larger is refused.
    static constexpr size_t kMaxInflatedBytes = 32u << 20;

    // Decodes `text` into `out`. False, with one log line (naming `source`, except for a PNG
    // that the image decoder refuses: it says why itself), when the text is not base64, does not
    // inflate, is too large or holds anything but a readable PNG; `out` is then unchanged.
    static bool decode(const std::string& text, const std::string& source, Image* out);
};

}  // namespace engine
