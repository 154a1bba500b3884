/*
 * Checks how text is broken into lines and how a label sizes, limits, draws and accounts for its
 * text. The wrapping tests hand wrapText a made-up measure function, so their expected breaks
 * follow from plain arithmetic and need no real font. The label tests run in a headless renderer
 * and take their expected sizes from the current rasterizer instead of fixed pixel counts. The
 * last test swaps in a fake rasterizer and a fake clock, both process-wide, and must put them back
 * before its local font goes away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/CostMeter.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextLimits.h"
#include "engine/render/TextRasterizer.h"
#include "tests/engine/LogLines.h"
#include "tests/engine/render/HeadlessRender.h"

namespace {

using namespace engine;

// Ten pixels a byte makes a width readable as a byte count: a width of 50 holds five bytes.
float monospace(const std::string& s) {
    return float(s.size()) * 10;
}

TEST(WrapText, BreaksAtNewlinesAndAtSpacesBeforeTheWidth) {
    // "ab cd" measures exactly 50, so a line that just equals the width still fits; with " ef" it
    // would be 80.
    EXPECT_EQ(wrapText("ab cd ef", 50, monospace), (std::vector<std::string>{"ab cd", "ef"}));
    // A width of 0 turns wrapping off: only the newline breaks the text.
    EXPECT_EQ(wrapText("ab\ncd", 0, monospace), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(wrapText("abcdefgh", 30, monospace),
              (std::vector<std::string>{"abc", "def", "gh"}));  // a long word is split
    // Empty text still gives one empty line, not an empty list.
    EXPECT_EQ(wrapText("", 30, monospace), (std::vector<std::string>{""}));
}

TEST(WrapText, SpacesAndLongWordsFollowTheBreaks) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // The two "abcdefg" cases differ by one byte: after "abc" and "def" the rest "g" goes on as an
    // ordinary line, so "g h" (30) fits while "g hi" (40) sends "hi" down.
    const Case cases[] = {
        {"  ab cd", 50, {"  ab", "cd"}},          // leading spaces of a paragraph stay
        {"ab    cd ef", 50, {"ab", "cd ef"}},     // spaces at a break go
        {"ab cdefgh", 30, {"ab", "cde", "fgh"}},  // a long word starts its own line
        {"abcdefg hi", 30, {"abc", "def", "g", "hi"}},
        {"abcdefg h", 30, {"abc", "def", "g h"}},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 20, {"\xc3\xa9", "\xc3\xa9", "\xc3\xa9"}},  // whole characters
        {"abc", 5, {"a", "b", "c"}},  // a character wider than the line still takes one
        {"ab\n\ncd", 50, {"ab", "", "cd"}},
    };
    // Ten pixels a byte: a two-byte character is twenty.
    for (const Case& c : cases)
        EXPECT_EQ(wrapText(c.text, c.width, monospace), c.lines) << c.text;
}

// A font whose spaces kern against a following capital: a line is wider than the sum of its
// words, so sums alone would let lines run over.
struct KernedFont {
    // Each space followed by 'A' adds 4, so "x A" is 34 wide although its parts, measured apart,
    // sum to 30.
    float operator()(const std::string& s) const {
        ++calls;
        bytes += s.size();
        float w = float(s.size()) * 10;
        for (size_t i = 0; i + 1 < s.size(); ++i)
            w += s[i] == ' ' && s[i + 1] == 'A' ? 4.0f : 0.0f;
        return w;
    }
    // Mutable, since the const call operator counts its own use.
    mutable size_t calls = 0;
    mutable size_t bytes = 0;
};

// Splits at whitespace of any length, so texts that differ only in their spacing compare equal.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

TEST(WrapText, NoLineRunsOverAndEveryLineTakesAllTheWordsThatFit) {
    const char* vocabulary[] = {"A", "Ab", "Abc", "donut", "ring", "Also", "x", "glaze", "AAAA"};
    KernedFont font;
    auto measure = [&font](const std::string& s) { return font(s); };
    // A fixed seed gives the same 50 texts on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of a generator of this kind repeat after a
        // short period.
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 50; ++round) {
        std::string text;
        for (int w = 0; w < 80; ++w) {
            if (w > 0)
                text += ' ';
            text += vocabulary[next() % std::size(vocabulary)];
        }
        // Widths run from 120 to 319 while the widest word is 50, so no word is ever split and
        // whole words can be compared below.
        const float width = float(120 + next() % 200);
        const auto lines = wrapText(text, width, measure);
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_LE(font(lines[i]), width) << "line " << i << " of " << text;
            joined += lines[i] + " ";
            if (i + 1 < lines.size()) {
                // Had the next line's first word fitted here, the line was broken too early.
                const std::string next = wordsOf(lines[i + 1]).front();
                EXPECT_GT(font(lines[i] + " " + next), width) << "line " << i << " of " << text;
            }
        }
        // No word may be lost, repeated or moved by the wrapping.
        EXPECT_EQ(wordsOf(joined), wordsOf(text));
    }
}

// Counted, not timed: the bytes handed to the measure stay a small multiple of the text, for
// prose and for one long word alike.
TEST(WrapText, MeasuringGrowsLinearlyWithTheText) {
    // Both texts are 100,000 bytes long, so the limits are 400,000 measured bytes for the prose
    // and 2,000,000 for the word. Measuring the whole remainder again for each line would go far
    // past either.
    std::string prose, word;
    for (int i = 0; i < 20000; ++i)
        prose += i % 7 == 0 ? "Also " : "ring ";
    word.assign(100000, 'x');
    struct Case {
        const char* what;
        const std::string* text;
        size_t bytesPerByte;
    };
    for (const Case& c : {Case{"prose", &prose, 4}, Case{"one long word", &word, 20}}) {
        // A new font for each case starts the count at zero; the lambda refers to it, so the bytes
        // are added to this object and not to a copy.
        KernedFont font;
        const auto lines =
            wrapText(*c.text, 640, [&font](const std::string& s) { return font(s); });
        EXPECT_GT(lines.size(), 100u) << c.what;
        EXPECT_LE(font.bytes, c.bytesPerByte * c.text->size()) << c.what;
    }
}

class TextLabelTest : public rendertest::HeadlessRenderTest {};

TEST_F(TextLabelTest, AWidthWithHeightZeroWrapsAndTheContentHeightIsTheRenderedHeight) {
    TextLabel* one = TextLabel::create("Donut", "", 20, Size(200, 0));
    TextLabel* many = TextLabel::create("A donut a day keeps the frown away, they say", "", 20,
                                        Size(120, 0), TextHAlign::Center);
    // Asserted, because the height taken from this label below stands for exactly one line.
    ASSERT_EQ(one->getLineCount(), 1u);
    EXPECT_GT(many->getLineCount(), 2u);
    const float line = one->getContentSize().height;
    EXPECT_GT(line, 20);
    EXPECT_FLOAT_EQ(many->getContentSize().height, line * float(many->getLineCount()));
    // With an area given, the content is as wide as the area, not as its widest line.
    EXPECT_FLOAT_EQ(many->getContentSize().width, 120);
    TextLabel* fixed =
        TextLabel::create("Donut", "", 20, Size(90, 60), TextHAlign::Right, TextVAlign::Bottom);
    EXPECT_EQ(fixed->getContentSize(), Size(90, 60));
}

TEST_F(TextLabelTest, WithoutAreaTheLabelIsAsWideAsItsWidestLine) {
    TextLabel* label = TextLabel::create("ab\nabcdef", "no-such-font.ttf", 16);
    EXPECT_EQ(label->getLineCount(), 2u);
    // The label named a font file that does not exist, yet is expected to measure like the default
    // font "". The tolerance of one pixel leaves room for rounding.
    const float wide = TextRasterizer::current()->measure("", 16, "abcdef");
    EXPECT_NEAR(label->getContentSize().width, wide, 1.0f);
}

TEST_F(TextLabelTest, DrawsItsTextInTheTextColour) {
    TextLabel* label = TextLabel::create("II", "", 40);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->setPosition(32, 32);
    scene->addChild(label);
    auto image = captureWindow();
    int red = 0, other = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Color4B c = rendertest::pixelAt(*image, x, y);
            // Smoothed edge pixels, a darker red, fall in neither count; any green or blue above
            // 30 counts as a wrong colour.
            red += c.r > 200 && c.g < 30;
            other += c.g > 30 || c.b > 30;
        }
    }
    EXPECT_GT(red, 40);
    EXPECT_EQ(other, 0);
}

TEST_F(TextLabelTest, ALabelHoldsABoundedTextCutAtACharacterBoundary) {
    // 8,191 bytes of "a", then characters of two bytes: the cut may not split one.
    std::string text(TextLimits::kMaxLabelBytes - 1, 'a');
    for (int i = 0; i < 100; ++i)
        text += "\xc3\xa9";
    enginetest::LogLines log;
    TextLabel* label = TextLabel::create("short", "", 20, Size(4000, 0));
    label->setString(text);
    // The limit falls in the middle of the first two-byte character, so that character goes
    // entirely and the text ends one byte short of the limit.
    EXPECT_EQ(label->getString(), std::string(TextLimits::kMaxLabelBytes - 1, 'a'));
    EXPECT_EQ(log.lines.size(), 1u);
    label->setString("short again");
    EXPECT_EQ(label->getString(), "short again");
    // Still one line: a text within the limit logs nothing.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(TextLabelTest, ALabelAsTallAsItsTextKeepsTheLinesThatFitOnePicture) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "ab ";
    enginetest::LogLines log;
    TextLabel* label = TextLabel::create(text, "", 20, Size(30, 0));
    const float line = TextRasterizer::current()->lineHeight("", 20);
    // The cast drops the fraction, so a line that would fit only in part is left out: a quotient
    // of 170.6 keeps 170 lines.
    EXPECT_EQ(label->getLineCount(), size_t(float(Image::kMaxDimension) / line));
    EXPECT_FLOAT_EQ(label->getContentSize().height, line * float(label->getLineCount()));
    EXPECT_EQ(log.lines.size(), 1u);
    label->setPosition(32, 32);
    scene->addChild(label);
    auto image = captureWindow();
    int inked = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            inked += rendertest::pixelAt(*image, x, y).r > 100;
    EXPECT_GT(inked, 0);  // a picture was made and drawn
}

TEST_F(TextLabelTest, FontSizesAndTextAreasOutOfRangeAreBroughtIntoIt) {
    enginetest::LogLines log;
    TextLabel* huge = TextLabel::create("x", "", 1e9f, Size(1e9f, 0));
    EXPECT_FLOAT_EQ(huge->getContentSize().width, float(Image::kMaxDimension));
    EXPECT_FLOAT_EQ(huge->getContentSize().height,
                    TextRasterizer::current()->lineHeight("", TextLimits::kMaxFontSize));
    EXPECT_EQ(log.lines.size(), 2u);  // the size and the area
    // NaN compares false with any bound, so it needs care of its own; it is expected to end as
    // size 1.
    TextLabel* none = TextLabel::create("x", "", std::nanf(""));
    EXPECT_FLOAT_EQ(none->getContentSize().height, TextRasterizer::current()->lineHeight("", 1));
}

// A clock that moves only when the fake font backend below is asked something.
int64_t fontNanos = 0;
int64_t fontClock() {
    return fontNanos;
}

// Each question costs exactly 100 on the fake clock, so time spent on text is a multiple of 100
// and the 7 added by the test can be told apart from it.
class SlowFont : public TextRasterizer {
  public:
    float measure(const std::string&, const float, const std::string& line) override {
        fontNanos += 100;
        return float(line.size()) * 10;
    }
    float lineHeight(const std::string&, float) override {
        fontNanos += 100;
        return 12;
    }
    bool render(const std::string&, float, const std::vector<std::string>&, int, int, TextHAlign,
                TextVAlign, Image*) override {
        return false;
    }
};

// A label a studio file makes: its measuring is counted as text, not as the file's building.
TEST(TextLabelCost, MeasuringALabelCountsAsText) {
    SlowFont font;
    TextRasterizer* previous = TextRasterizer::current();
    TextRasterizer::setCurrent(&font);
    CostMeter::setClock(&fontClock);
    // Throws away whatever was summed before, so the next take holds this test's costs alone.
    CostMeter::take();
    {
        // The block closes the scope before the sums are taken.
        CostMeter::Scope studio(CostMeter::Kind::Studio);
        RefPtr<TextLabel> label(TextLabel::create("ab cd ef", "", 20, Size(50, 0)));
        fontNanos += 7;  // the rest of the studio file
    }
    const CostMeter::Sums sums = CostMeter::take();
    // Both are restored before the checks; the font is a local, and leaving it current would leave
    // a dangling pointer for later tests.
    CostMeter::setClock(nullptr);
    TextRasterizer::setCurrent(previous);
    EXPECT_GT(sums[size_t(CostMeter::Kind::Text)], 0);
    EXPECT_EQ(sums[size_t(CostMeter::Kind::Text)] % 100, 0);
    // Measuring inside the studio scope is taken out of the studio's share: five questions would
    // give 500 for text and 7 here, not 507.
    EXPECT_EQ(sums[size_t(CostMeter::Kind::Studio)], 7);
}

}  // namespace
