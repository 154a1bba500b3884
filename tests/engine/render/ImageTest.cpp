/*
 * Checks the pixel storage of Image and its PNG reading and writing. Pictures filled with a known
 * byte pattern are encoded or saved, decoded into a fresh empty Image and compared byte for byte.
 * Input that has to fail, such as an oversized header, cut data or a side out of range, must give
 * false or null, and an image that refused its bytes must still be empty.
 */
#include <gtest/gtest.h>

#include "tests/engine/EngineTest.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "tests/engine/LogLines.h"
#include "tests/support/TempFolder.h"

namespace {

// Pictures and textures are autoreleased: the fixture drains the pool.
class ImageTest : public enginetest::EngineTest {};

using engine::Image;
using engine::RefPtr;

// Byte i is (i * 37 + i / 7) mod 256, so neighbouring rows differ: in a picture 13 wide a row is
// 52 bytes, and row 0 starts with 0 but row 1 with 1931 mod 256 = 139. Alpha bytes vary as well,
// so a round trip that multiplied colours by alpha would show.
RefPtr<Image> patterned(int w, int h) {
    RefPtr<Image> image(Image::create(w, h));
    uint8_t* p = image->getData();
    for (size_t i = 0; i < image->getDataSize(); ++i)
        p[i] = uint8_t((i * 37 + i / 7) & 0xff);
    return image;
}

TEST_F(ImageTest, PngRoundTripKeepsEveryByteAndTheRowOrder) {
    RefPtr<Image> image = patterned(13, 7);
    std::vector<uint8_t> png;
    ASSERT_TRUE(image->encodePng(&png));
    RefPtr<Image> back(Image::create());
    ASSERT_TRUE(back->initWithPngBytes(png.data(), png.size()));
    // Asserted rather than expected: the memcmp below reads the original's byte count from both
    // buffers.
    ASSERT_EQ(back->getWidth(), 13);
    ASSERT_EQ(back->getHeight(), 7);
    EXPECT_EQ(std::memcmp(back->getData(), image->getData(), image->getDataSize()), 0);
}

TEST_F(ImageTest, SaveToFileWritesAPngThroughATemporaryFile) {
    RefPtr<Image> image = patterned(5, 4);
    testsupport::TempFolder folder;
    const std::string path = folder.file("image_save_test.png");
    ASSERT_TRUE(image->saveToFile(path));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::AssetPaths::readFile(path, &bytes));
    RefPtr<Image> back(Image::create());
    ASSERT_TRUE(back->initWithPngBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(std::memcmp(back->getData(), image->getData(), image->getDataSize()), 0);
    // The parent folders do not exist, and saving must report that as false.
    EXPECT_FALSE(image->saveToFile(folder.file("no/such/folder/x.png")));
}

TEST_F(ImageTest, RefusesPicturesLargerThan4096BeforeDecoding) {
    // A PNG signature and a header that claims 5000 × 5000 pixels, and nothing else: refused
    // from the header alone.
    std::vector<uint8_t> png = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,
                                0,    13,  'I',  'H',  'D',  'R',  0,    0,    0x13, 0x88,
                                0,    0,   0x13, 0x88, 8,    6,    0,    0,    0};
    int w = 0, h = 0;
    // Reading the size applies no 4096 limit, so the refusal below is initWithPngBytes's own.
    ASSERT_TRUE(Image::readPngSize(png.data(), png.size(), &w, &h));
    EXPECT_EQ(w, 5000);
    RefPtr<Image> image(Image::create());
    {
        enginetest::LogLines log;
        EXPECT_FALSE(image->initWithPngBytes(png.data(), png.size()));
        EXPECT_EQ(log.lines.size(), 1u);
    }
    EXPECT_TRUE(image->isEmpty());
}

TEST_F(ImageTest, AnUnfilledImageHasTheSizeOfACreatedOneAndTheSameLimits) {
    // The limit is on a side, not the area: 4097 x 1 is refused though 1080 x 1920 has far more
    // pixels, and 4096 itself is allowed.
    const struct {
        int w, h;
        bool made;
    } cases[] = {{1, 1, true},  {1080, 1920, true}, {4096, 3, true},
                 {0, 5, false}, {5, -1, false},     {4097, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Image* cleared = Image::create(c.w, c.h);
        Image* unfilled = Image::createUnfilled(c.w, c.h);
        ASSERT_EQ(unfilled != nullptr, c.made);
        ASSERT_EQ(cleared != nullptr, c.made);
        if (!c.made)
            continue;
        EXPECT_EQ(unfilled->getWidth(), c.w);
        EXPECT_EQ(unfilled->getHeight(), c.h);
        EXPECT_EQ(unfilled->getDataSize(), cleared->getDataSize());
        // Only create() is held to zeroed pixels; the unfilled image is not read until memset has
        // written it.
        EXPECT_EQ(cleared->getData()[cleared->getDataSize() - 1], 0);
        // Every byte is there to be written.
        std::memset(unfilled->getData(), 0x5a, unfilled->getDataSize());
        EXPECT_EQ(unfilled->getData()[unfilled->getDataSize() - 1], 0x5a);
    }
}

TEST_F(ImageTest, BrokenOrForeignBytesAreRefusedWithoutHarm) {
    RefPtr<Image> good = patterned(8, 8);
    std::vector<uint8_t> png;
    ASSERT_TRUE(good->encodePng(&png));
    std::vector<uint8_t> cut(png.begin(), png.begin() + long(png.size() / 2));
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    // One image takes all three attempts, so the last check shows that none left a partial picture
    // behind.
    RefPtr<Image> image(Image::create());
    EXPECT_FALSE(image->initWithPngBytes(cut.data(), cut.size()));
    EXPECT_FALSE(image->initWithPngBytes(text.data(), text.size()));
    EXPECT_FALSE(image->initWithPngBytes(nullptr, 0));
    EXPECT_TRUE(image->isEmpty());
}

}  // namespace
