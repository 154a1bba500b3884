/*
 * Checks bitmap fonts from the text description to the drawn label. A small font is defined here
 * as text, with its page picture painted by code; the parser is tested on the text alone, the
 * layout on labels that load both from a temporary asset folder, and the drawing against a golden
 * picture. Loaded fonts are cached, so tests that write font files clear the cache around their
 * work.
 */
#include <gtest/gtest.h>

#include "engine/render/BMFont.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/TextLimits.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/LogLines.h"
#include "tests/engine/render/HeadlessRender.h"
#include "tests/engine/render/TempAssets.h"

namespace {

using namespace engine;

// Three glyphs on a 32 × 16 page: "A" 8 × 10 red, "B" 6 × 10 green, "V" 8 × 10 blue; line
// height 12, kerning A→V −2.
const char* kFont =
    "info face=\"Test Sans\" size=12 bold=0 italic=0 charset=\"\" unicode=1\n"
    "common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1 packed=0\n"
    "page id=0 file=\"test_0.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9 page=0 chnl=15\n"
    "char id=66 x=8 y=0 width=6 height=10 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=15\n"
    "char id=86 x=16 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

// Writes the page picture and the font file under root. The fonts folder must already exist,
// because saving a picture into a missing folder fails.
void writeFontAssets(const std::string& root) {
    RefPtr<Image> page(Image::create(32, 16));
    const Color4B colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int g = 0; g < 3; ++g) {
        for (int y = 0; y < 10; ++y) {
            // Widths and positions must agree with the char lines in kFont: glyph g starts at x =
            // 8g, and only the middle one is 6 wide.
            for (int x = 0; x < (g == 1 ? 6 : 8); ++x) {
                // For pixel (2, 3) of "B" this is (3 × 32 + 10) × 4 = byte 424 of the page.
                uint8_t* p = page->getData() + (size_t(y) * 32 + size_t(g * 8 + x)) * 4;
                p[0] = colours[g].r, p[1] = colours[g].g, p[2] = colours[g].b, p[3] = 255;
            }
        }
    }
    ASSERT_TRUE(page->saveToFile(root + "/fonts/test_0.png"));
    rendertest::writeText(root + "/fonts/test.fnt", kFont);
}

TEST(BMFont, ParsesGlyphsKerningAndPagesRelativeToTheFontFile) {
    auto font = BMFont::parse(kFont, "fonts/");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face, "Test Sans");
    EXPECT_EQ(font->lineHeight, 12);
    ASSERT_EQ(font->pages.size(), 1u);
    EXPECT_EQ(font->pages[0], "fonts/test_0.png");
    ASSERT_NE(font->glyph('B'), nullptr);
    EXPECT_EQ(font->glyph('B')->x, 8);
    EXPECT_EQ(font->glyph('B')->xOffset, 1);
    EXPECT_EQ(font->kerning('A', 'V'), -2);
    // Kerning belongs to an ordered pair; the reverse pair has none and gives 0.
    EXPECT_EQ(font->kerning('V', 'A'), 0);
    EXPECT_EQ(BMFont::parse("hello world\n", ""), nullptr);
}

// Numbers past any page or line a font can have, and past what an int holds.
TEST(BMFont, ValuesOutOfRangeAreClampedWithOneLogLine) {
    const std::string damaged =
        "info face=\"Broken\" size=-2147483648\n"
        "common lineHeight=99999999999 base=-7\n"
        "page id=0 file=\"p.png\"\n"
        "page id=300 file=\"far.png\"\n"
        "char id=65 x=0 y=0 width=2000000000 height=10 xoffset=-9999999 yoffset=0 "
        "xadvance=9223372036854775807 page=7000\n"
        "char id=66 x=1 y=2 width=3 height=4 xoffset=5 yoffset=6 xadvance=7 page=0\n"
        "kerning first=65 second=66 amount=-50000\n";
    enginetest::LogLines log;
    auto font = BMFont::parse(damaged, "");
    ASSERT_NE(font, nullptr);
    // A negative size comes out positive. The magnitude here, 2147483648, is one more than a
    // 32-bit int can hold, so it must not be found by negating an int.
    EXPECT_EQ(font->size, BMFont::kMaxExtent);
    EXPECT_EQ(font->lineHeight, BMFont::kMaxExtent);
    // The base has 0 as its lower bound, unlike offsets and kerning, which may be negative and are
    // clamped on both sides.
    EXPECT_EQ(font->base, 0);
    EXPECT_EQ(font->pages, std::vector<std::string>{"p.png"});  // page 300 dropped
    const BMFont::Glyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, BMFont::kMaxExtent);
    EXPECT_EQ(a->xOffset, -BMFont::kMaxExtent);
    EXPECT_EQ(a->xAdvance, BMFont::kMaxExtent);
    // A glyph with too high a page number is kept and its number clamped, whereas a page line with
    // too high an id is dropped.
    EXPECT_EQ(a->page, BMFont::kMaxPages - 1);
    EXPECT_EQ(font->kerning('A', 'B'), -BMFont::kMaxExtent);
    EXPECT_EQ(font->glyph('B')->xAdvance, 7);  // values in range stay as they are
    // Nine values are out of range in this text, yet the whole font gives a single line, which
    // names the face.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Broken"), std::string::npos) << log.lines[0];
}

class LabelBMFontTest : public enginetest::EngineTest {
  protected:
    // The order matters: the root is needed for the folder, the folder for the files, and the
    // cache is cleared last so that the label loads these files and not a font of the same name
    // from an earlier test.
    void SetUp() override {
        EngineTest::SetUp();
        const std::string root = rendertest::useAsAssetRoot(assets);
        // The single quotes keep a path with spaces in one piece for the shell.
        ASSERT_EQ(std::system(("mkdir -p '" + root + "/fonts'").c_str()), 0);
        writeFontAssets(root);
        BMFont::clearCache();
    }
    void TearDown() override {
        BMFont::clearCache();
        AssetPaths::setRoot("");
        EngineTest::TearDown();
    }
    // A member, so the folder lasts through the test body and TearDown; gtest builds a new fixture
    // object for each test.
    testsupport::TempFolder assets;
};

TEST_F(LabelBMFontTest, LaysOutGlyphsWithOffsetsAdvancesAndKerning) {
    LabelBMFont* label = LabelBMFont::create("AVB", "fonts/test.fnt");
    ASSERT_TRUE(label->hasFont());
    // 9 + (−2) + 9 + 8 = 24 wide, one line of 12.
    EXPECT_EQ(label->getContentSize().width, 24);
    EXPECT_EQ(label->getContentSize().height, 12);
    const auto& q = label->getGlyphQuads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].rect, Rect(0, 1, 8, 10));  // top 12 − yoffset 1, 10 high
    EXPECT_EQ(q[1].rect, Rect(7, 0, 8, 10));  // kerned 2 to the left, yoffset 2
    // The pen stands at 9 − 2 + 9 = 16, and the xoffset of 1 gives 17. The bottom edge is 12 − 1 −
    // 10 = 1, since y goes up in the label.
    EXPECT_EQ(q[2].rect, Rect(17, 1, 6, 10));
    // The source is the glyph's place on the page, as its char line gives it, untouched by offsets
    // or kerning.
    EXPECT_EQ(q[2].source, Rect(8, 0, 6, 10));
}

TEST_F(LabelBMFontTest, BreaksLinesAtNewlinesAndAtTheWidthAndAlignsThem) {
    LabelBMFont* label = LabelBMFont::create("AB A\nB", "fonts/test.fnt", 20, TextHAlign::Right);
    // "AB A" is 9 + 8 + 5 + 9 = 31 > 20: "AB" / "A" / "B".
    EXPECT_EQ(label->getLineCount(), 3u);
    // The content takes the width asked for, not the 17 of its widest line.
    EXPECT_EQ(label->getContentSize().width, 20);
    EXPECT_EQ(label->getContentSize().height, 36);
    const auto& q = label->getGlyphQuads();
    // Neither the space at the break nor the newline leaves a quad.
    ASSERT_EQ(q.size(), 4u);
    // The space that ended the line does not count: with its 5 the line would be 22 wide and start
    // left of 0.
    EXPECT_EQ(q[0].rect.origin.x, 20 - 17);       // "AB" is 17 wide, right aligned
    // The second line has its top at 36 − 12 = 24; yoffset 1 and height 10 put the glyph's bottom
    // at 13.
    EXPECT_EQ(q[2].rect.origin.y, 36 - 12 - 11);  // "A" on the second line
    // "B" advances 8, so its line starts at 12, and the xoffset moves the glyph to 13.
    EXPECT_EQ(q[3].rect.origin.x, 20 - 8 + 1);
}

TEST_F(LabelBMFontTest, KerningCountsWhereALineBreaks) {
    // "AV" is 9 − 2 + 9 = 16 wide and fits 16; a third glyph does not.
    LabelBMFont* label = LabelBMFont::create("AVAVAV", "fonts/test.fnt", 16);
    // Without kerning "AV" would be 18 wide, and each glyph would get a line of its own.
    EXPECT_EQ(label->getLineCount(), 3u);
    EXPECT_EQ(label->getGlyphQuads().size(), 6u);
}

TEST_F(LabelBMFontTest, ALabelHoldsABoundedText) {
    enginetest::LogLines log;
    LabelBMFont* label =
        LabelBMFont::create(std::string(TextLimits::kMaxLabelBytes + 500, 'A'), "fonts/test.fnt");
    EXPECT_EQ(label->getString().size(), TextLimits::kMaxLabelBytes);
    // The letter is a single byte, so the limit in bytes is also the number of glyphs; the 500
    // extra ones are cut off.
    EXPECT_EQ(label->getGlyphQuads().size(), TextLimits::kMaxLabelBytes);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(LabelBMFontTest, AMissingFontGivesOneLogLineAndAnEmptyLabel) {
    // The capture starts before the label is made, because the font is looked up during create().
    enginetest::LogLines log;
    LabelBMFont* label = LabelBMFont::create("AB", "fonts/none.fnt");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->getContentSize().width, 0);
}

class LabelBMFontDrawing : public rendertest::HeadlessRenderTest {};

TEST_F(LabelBMFontDrawing, DrawsItsGlyphsFromThePagePicture) {
    // This fixture sets up a window but no font files, so the test does the preparation of
    // LabelBMFontTest itself.
    testsupport::TempFolder assets;
    const std::string root = rendertest::useAsAssetRoot(assets);
    ASSERT_EQ(std::system(("mkdir -p '" + root + "/fonts'").c_str()), 0);
    writeFontAssets(root);
    BMFont::clearCache();
    LabelBMFont* label = LabelBMFont::create("AVB\nBA", "fonts/test.fnt", 0, TextHAlign::Center);
    label->setPosition(32, 32);
    // Two lines of 12 and a widest line of 24 make a 24 × 24 label; doubled to 48 × 48 it still
    // fits the 64 × 64 window.
    label->setScale(2);
    scene->addChild(label);
    auto image = captureWindow();
    rendertest::expectMatchesGolden(*image, "bmfont_label");
    // The base TearDown resets the asset root and the textures but not the font cache, which would
    // otherwise carry this font into later tests.
    BMFont::clearCache();
}

}  // namespace
