// A font got ready ahead is opened, and its first text drawn, on the text worker; the label that
// asks for it later takes it from there and draws exactly what a font opened on the spot draws.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlTextRasterizer.h"

using engine::Image;
using engine::RefPtr;
using engine::SdlTextRasterizer;

namespace {

// The lines drawn at `size` into a picture of their own.
std::vector<uint8_t> draw(SdlTextRasterizer& text, float size) {
    RefPtr<Image> out(Image::create());
    const std::vector<std::string> lines = {"Make the dough", "Bin 12"};
    EXPECT_TRUE(text.render("", size, lines, 300, 80, engine::TextHAlign::Center,
                            engine::TextVAlign::Center, out.get()));
    return std::vector<uint8_t>(out->getData(), out->getData() + out->getDataSize());
}

TEST(TextAhead, APreparedFontIsTakenFromTheWorkerAndDrawsWhatAFontOpenedHereDraws) {
    const struct {
        const char* what;
        std::vector<float> prepared;  // sizes got ready first
        float asked;                  // the size then drawn
        uint64_t taken, openedHere;
    } cases[] = {
        {"the size drawn was got ready", {30}, 30, 1, 0},
        {"got ready twice: one font", {30, 30.2f}, 30, 1, 0},
        {"another size was got ready", {24}, 30, 0, 1},
        {"nothing got ready", {}, 30, 0, 1},
    };
    SdlTextRasterizer plain;
    ASSERT_TRUE(plain.isReady());
    const std::vector<uint8_t> expected = draw(plain, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SdlTextRasterizer text;
        for (float size : c.prepared)
            text.prepare("", size, "Make the dough");
        text.waitForPrepared();
        EXPECT_EQ(text.openedHereCount(), 0u) << "nothing opened on the frame loop yet";
        EXPECT_EQ(draw(text, 30), expected);
        EXPECT_EQ(text.takenPreparedCount(), c.taken);
        EXPECT_EQ(text.openedHereCount(), c.openedHere);
        text.measure("", c.asked, "again");
        EXPECT_EQ(text.takenPreparedCount() + text.openedHereCount(), c.taken + c.openedHere)
            << "a font is opened once";
    }
}

// Asked for before the worker is done with it, or never asked for: the font is taken, waited for
// or opened on the spot, and a rasterizer ended with fonts still being got ready ends cleanly.
TEST(TextAhead, AFontAskedForAtOnceOrNeverIsSafe) {
    SdlTextRasterizer plain;
    const std::vector<uint8_t> expected = draw(plain, 36);
    for (int round = 0; round < 10; ++round) {
        SdlTextRasterizer text;
        for (float size : {36.0f, 20.0f, 44.0f, 52.0f})
            text.prepare("", size, "Press a ring");
        EXPECT_EQ(draw(text, 36), expected);
        EXPECT_EQ(text.takenPreparedCount() + text.openedHereCount(), 1u);
    }
}

}  // namespace
