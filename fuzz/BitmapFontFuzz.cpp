// Bitmap-font files (".fnt", the BMFont text format) as the engine reads them: the font parsed,
// then a label laid out with it (line breaks, wrapping at a width, alignment, kerning) and drawn.
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/render/BMFont.h"
#include "engine/render/LabelBMFont.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzStage.h"

namespace {

void checkFont(const engine::BMFont& font) {
    const int limit = engine::BMFont::kMaxExtent;
    for (const auto& [code, g] : font.glyphs) {
        fuzzCheck(code <= 0x10FFFF, "bitmap font", "a code point past Unicode");
        const int values[] = {g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.xAdvance};
        for (int v : values)
            fuzzCheck(v >= -limit && v <= limit, "bitmap font", "a glyph value out of range");
        fuzzCheck(g.page >= 0 && g.page < engine::BMFont::kMaxPages, "bitmap font",
                  "a page number out of range");
    }
    for (const auto& [pair, amount] : font.kernings)
        fuzzCheck(amount >= -limit && amount <= limit, "bitmap font", "a kerning out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzEnvironment::Input input;
    FuzzStage stage;
    engine::FileUtils::getInstance()->setAssetRoot(FuzzEnvironment::scratch());
    FuzzEnvironment::writeScratch("fuzz.fnt", FuzzEnvironment::text(data, size));
    // Parsed once and kept: the label below takes the same font.
    if (const engine::BMFont* font = engine::BMFont::load("fuzz.fnt"))
        checkFont(*font);
    engine::LabelBMFont* label = engine::LabelBMFont::create(
        "Donut 42: glaze, sprinkles\nAVAWAy \xC3\xA9\xE2\x82\xAC \xF0\x9F\x8D\xA9 end", "fuzz.fnt");
    stage.scene()->addChild(label);
    stage.draw();
    label->setWidth(120);
    label->setAlignment(engine::TextHAlign::Center);
    stage.draw();
    label->setAlignment(engine::TextHAlign::Right);
    label->setString(std::string(300, 'W') + " a b\n\n");
    stage.draw();
    return 0;
}
