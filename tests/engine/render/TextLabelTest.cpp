#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextRasterizer.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/render/HeadlessRender.h"

namespace {

using namespace engine;

float monospace(const std::string& s) {
    return float(s.size()) * 10;
}

TEST(WrapText, BreaksAtNewlinesAndAtSpacesBeforeTheWidth) {
    EXPECT_EQ(wrapText("ab cd ef", 50, monospace), (std::vector<std::string>{"ab cd", "ef"}));
    EXPECT_EQ(wrapText("ab\ncd", 0, monospace), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(wrapText("abcdefgh", 30, monospace),
              (std::vector<std::string>{"abc", "def", "gh"}));  // a long word is split
    EXPECT_EQ(wrapText("", 30, monospace), (std::vector<std::string>{""}));
}

class TextLabelTest : public rendertest::HeadlessRenderTest {};

TEST_F(TextLabelTest, AWidthWithHeightZeroWrapsAndTheContentHeightIsTheRenderedHeight) {
    TextLabel* one = TextLabel::create("Donut", "", 20, Size(200, 0));
    TextLabel* many = TextLabel::create("A donut a day keeps the frown away, they say", "", 20,
                                        Size(120, 0), TextHAlign::Center);
    ASSERT_EQ(one->getLineCount(), 1u);
    EXPECT_GT(many->getLineCount(), 2u);
    const float line = one->getContentSize().height;
    EXPECT_GT(line, 20);
    EXPECT_FLOAT_EQ(many->getContentSize().height, line * float(many->getLineCount()));
    EXPECT_FLOAT_EQ(many->getContentSize().width, 120);
    TextLabel* fixed =
        TextLabel::create("Donut", "", 20, Size(90, 60), TextHAlign::Right, TextVAlign::Bottom);
    EXPECT_EQ(fixed->getContentSize(), Size(90, 60));
}

TEST_F(TextLabelTest, ALabelTooTallToDrawSaysSoOnceAndStillMeasuresItsText) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line\n";
    enginetest::LogCapture log;
    TextLabel* tall = TextLabel::create(text, "", 20, Size(200, 0));
    EXPECT_GT(tall->getContentSize().height, float(Image::kMaxDimension));
    EXPECT_EQ(log.count("cannot be drawn"), 1u);
    TextLabel::create("short", "", 20, Size(200, 0));
    EXPECT_EQ(log.lines.size(), 1u) << "a label that can be drawn says nothing";
}

TEST_F(TextLabelTest, WithoutAreaTheLabelIsAsWideAsItsWidestLine) {
    TextLabel* label = TextLabel::create("ab\nabcdef", "no-such-font.ttf", 16);
    EXPECT_EQ(label->getLineCount(), 2u);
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
            red += c.r > 200 && c.g < 30;
            other += c.g > 30 || c.b > 30;
        }
    }
    EXPECT_GT(red, 40);
    EXPECT_EQ(other, 0);
}

}  // namespace
