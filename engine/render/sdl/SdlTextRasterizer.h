#pragma once

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/DecodeAhead.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

// Text through SDL_ttf. Font names that resolve to a ".ttf"/".otf" asset use that file; every
// other name uses DejaVu Sans (Debian's fonts-dejavu-core). Sizes are in pixels.
//
// A font at a size is opened once and kept. `prepare` opens it on a worker thread of its own and
// draws the given text there once (opening a size and drawing its first glyphs is most of what
// a first label at that size costs); the frame loop takes the font when a label first asks for
// it, waiting only if the worker is opening that very font. Fonts are opened and closed under
// one lock, as FreeType asks of faces that share its library; each font is used by one thread
// at a time (the worker's until it is taken).
class SdlTextRasterizer : public TextRasterizer {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The text drawn ahead with a font: enough for a label's first glyphs.
    static constexpr size_t kMaxPreparedText = 256;

    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    bool isReady() const { return ready_; }

    float measure(const std::string& font, float size, const std::string& line) override;
    float lineHeight(const std::string& font, float size) override;
    bool render(const std::string& font, float size, const std::vector<std::string>& lines,
                int width, int height, TextHAlign align, TextVAlign valign, Image* out) override;
    void prepare(const std::string& font, float size, const std::string& text) override;

    // For tests: blocks until the worker has nothing queued or in flight.
    void waitForPrepared() { ahead_.waitIdle(); }
    // Fonts opened on the frame loop, and those taken from the worker, since this was made.
    uint64_t openedHereCount() const { return openedHere_; }
    uint64_t takenPreparedCount() const { return takenPrepared_; }

  private:
    using Font = std::shared_ptr<TTF_Font>;
    TTF_Font* fontFor(const std::string& font, float size);
    const std::string& pathFor(const std::string& font);
    static int pixels(float size);
    // Opens the file at `px`, DejaVu Sans when it cannot be; under the lock of opens and closes.
    static Font open(const std::string& path, int px);
    static bool openAhead(const std::string& key, Font* out);

    bool ready_ = false;
    std::map<std::pair<std::string, int>, Font> fonts_;
    std::map<std::string, std::string> paths_;
    // The fonts given to the worker, by the key it knows them by.
    std::map<std::pair<std::string, int>, std::string> prepared_;
    uint64_t openedHere_ = 0;
    uint64_t takenPrepared_ = 0;
    DecodeAhead<Font> ahead_;
};

}  // namespace engine
