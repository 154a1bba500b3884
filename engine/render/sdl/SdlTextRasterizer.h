#pragma once

#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "engine/render/TextRasterizer.h"

namespace engine {

// Text through SDL_ttf. Font names that resolve to a ".ttf"/".otf" asset use that file; every
// other name uses DejaVu Sans (Debian's fonts-dejavu-core). Sizes are in pixels.
class SdlTextRasterizer : public TextRasterizer {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    bool isReady() const { return ready_; }

    float measure(const std::string& font, float size, const std::string& line) override;
    float lineHeight(const std::string& font, float size) override;
    bool render(const std::string& font, float size, const std::vector<std::string>& lines,
                int width, int height, TextHAlign align, TextVAlign valign, Image* out) override;

  private:
    TTF_Font* fontFor(const std::string& font, float size);

    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, std::string> paths_;
};

}  // namespace engine
