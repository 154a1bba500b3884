/*
 * Checks the decoding of a picture held as base64 text in a particle file: base64, then gzip, then
 * PNG. One fixture is followed to its pixels; the other texts each fail at some stage and must
 * leave the image empty and one line in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/EmbeddedImage.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleConfig.h"
#include "tests/engine/LogLines.h"
#include "tests/engine/render/HeadlessRender.h"

namespace {

using namespace engine;

// The embedded picture text of a fixture particle file.
std::string embeddedText(const std::string& fixture) {
    std::vector<uint8_t> bytes;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failure the caller goes on with whatever text there is.
    EXPECT_TRUE(AssetPaths::readFile(std::string(DONUT_RENDER_FIXTURES) + "/" + fixture, &bytes));
    ParticleConfig config;
    EXPECT_TRUE(config.parse(std::string(bytes.begin(), bytes.end()), fixture));
    return config.textureImageData;
}

// No frame runs here: the images made are let go of at the end of each test.
class EmbeddedImageDecode : public ::testing::Test {
  protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

TEST_F(EmbeddedImageDecode, AGzippedPngInBase64DecodesWithItsRowsTopFirst) {
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(EmbeddedImage::decode(embeddedText("embedded_png.plist"), "test", image.get()));
    // Unequal sides, so swapped width and height would show.
    ASSERT_EQ(image->getWidth(), 3);
    ASSERT_EQ(image->getHeight(), 5);
    EXPECT_EQ(rendertest::pixelAt(*image, 0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(rendertest::pixelAt(*image, 2, 2), Color4B(0, 255, 0, 255));
    EXPECT_EQ(rendertest::pixelAt(*image, 1, 4), Color4B(0, 0, 255, 128));
}

TEST_F(EmbeddedImageDecode, AnythingButAPngIsRefusedWithOneLogLine) {
    // The logged member is only a part of the expected line, searched for with find().
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"a TIFF", embeddedText("embedded_tiff.plist"), "a TIFF picture"},
        {"not base64", "H4sI*&^%", "not base64"},
        {"empty", "", "not base64"},
        // A gzip header followed by bytes that do not inflate.
        {"broken gzip", "H4sIAAAAAAACA////////////w==", "broken"},
        // "hello world", not compressed and no picture.
        {"plain text", "aGVsbG8gd29ybGQ=", "not a PNG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log capture and the image are made anew in each round, so the count of one line and
        // the empty image belong to this case alone.
        enginetest::LogLines log;
        RefPtr<Image> image(Image::create());
        EXPECT_FALSE(EmbeddedImage::decode(c.text, "fx.plist", image.get()));
        EXPECT_TRUE(image->isEmpty());
        // Fatal, since the next line reads lines[0].
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    }
}

}  // namespace
