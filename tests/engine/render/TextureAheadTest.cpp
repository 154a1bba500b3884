// Textures made ahead: the pictures the decode-ahead decoded become textures a little each frame,
// within the cache's per-frame byte budget, big ones in strips of rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/render/TempAssets.h"

namespace {

using namespace engine;

// A texture that keeps its pixels in memory, so that a test can read what was sent to it.
class PixelTexture : public Texture {
  public:
    PixelTexture(int w, int h, const std::string& name) : Texture(w, h, name) {}
    std::vector<uint8_t> pixels;
};

// A device that keeps what it is sent: counts of textures made, and every strip filled.
class RecordingDevice : public GraphicsDevice {
  public:
    struct Strip {
        const Texture* texture;
        int x, y, w, h;
    };
    Texture* createTexture(const Image& image, const std::string& name) override {
        ++made;
        auto* t = new PixelTexture(image.getWidth(), image.getHeight(), name);
        t->pixels.assign(image.getData(), image.getData() + image.getDataSize());
        t->autorelease();
        return t;
    }
    Texture* createEmptyTexture(int w, int h, const std::string& name) override {
        if (!canMakeEmpty)
            return nullptr;
        ++madeEmpty;
        auto spare = std::find(spares.begin(), spares.end(), std::pair(w, h));
        if (spare != spares.end()) {
            spares.erase(spare);
            ++sparesTaken;
        }
        auto* t = new PixelTexture(w, h, name);
        t->pixels.assign(size_t(w) * size_t(h) * 4, 0xCD);
        t->autorelease();
        return t;
    }
    bool updateTexture(Texture* texture, const Image& image, int x, int y, int w, int h) override {
        auto* t = dynamic_cast<PixelTexture*>(texture);
        if (!t || t->getPixelsWide() != image.getWidth() || y + h > image.getHeight())
            return false;
        for (int row = y; row < y + h; ++row) {
            const size_t at = (size_t(row) * size_t(image.getWidth()) + size_t(x)) * 4;
            std::memcpy(t->pixels.data() + at, image.getData() + at, size_t(w) * 4);
        }
        strips.push_back({texture, x, y, w, h});
        return true;
    }
    bool hasSpareTexture(int w, int h) const override {
        return std::find(spares.begin(), spares.end(), std::pair(w, h)) != spares.end();
    }
    Texture* createRenderTarget(int, int) override { return nullptr; }
    Renderer* beginTarget(Texture*) override { return nullptr; }
    void endTarget() override {}
    void clearTarget(const Color4B&) override {}
    bool readPixels(Texture*, Image*) override { return false; }
    Size getWindowSize() const override { return Size(1080, 1920); }

    int made = 0;
    int madeEmpty = 0;
    bool canMakeEmpty = true;
    std::vector<Strip> strips;
    std::vector<std::pair<int, int>> spares;  // sizes of spare textures
    int sparesTaken = 0;
};

class TextureAheadTest : public enginetest::EngineTest {
  protected:
    static constexpr size_t kBudget = TextureCache::kAheadBytesPerFrame;
    // A picture of this size is bigger than a frame's budget: its side² × 4 bytes = 4 budgets.
    static constexpr int kBigSide = 512;
    static_assert(size_t(kBigSide) * kBigSide * 4 == 4 * kBudget);

    void SetUp() override {
        EngineTest::SetUp();
        root = rendertest::useAsAssetRoot(assets);
        GraphicsDevice::setCurrent(&device);
        cache.install();
    }
    void TearDown() override {
        cache.uninstall();
        GraphicsDevice::setCurrent(nullptr);
        AssetPaths::setRoot("");
        AssetPaths::setSearchPaths({});
        EngineTest::TearDown();
    }
    // A picture whose every pixel differs from its neighbours (a strip sent to the wrong rows or
    // a row left out shows).
    void writePattern(const std::string& name, int w, int h) {
        RefPtr<Image> image(Image::create(w, h));
        for (size_t i = 0; i < image->getDataSize(); ++i)
            image->getData()[i] = uint8_t(i * 31 + i / 4093);
        ASSERT_TRUE(image->saveToFile(root + "/" + name));
        patterns[name] = image;
    }
    // Gives the names to the decode-ahead and waits until its workers are done.
    void decodeAhead(const std::vector<std::string>& names) {
        cache.prefetch(names);
        cache.waitForPrefetch();
    }
    void expectPixelsOf(const std::string& name, Texture* texture) {
        auto* t = dynamic_cast<PixelTexture*>(texture);
        ASSERT_NE(t, nullptr) << name;
        const Image& picture = *patterns.at(name);
        ASSERT_EQ(t->pixels.size(), picture.getDataSize()) << name;
        EXPECT_EQ(std::memcmp(t->pixels.data(), picture.getData(), picture.getDataSize()), 0)
            << name << ": the texture is not the picture";
    }

    testsupport::TempFolder assets;
    std::string root;
    RecordingDevice device;
    TextureCache cache;
    std::map<std::string, RefPtr<Image>> patterns;
};

TEST_F(TextureAheadTest, SmallPicturesDecodedAheadAreMadeWithinTheBudgetAndCostNothingWhenAsked) {
    // Each 64 × 64 picture is 16 KiB (twice that of the budget to make and fill): eight fit a
    // frame, so twelve take two frames.
    static_assert(8 * 2 * 64 * 64 * 4 == kBudget);
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("small" + std::to_string(i) + ".png");
        writePattern(names.back(), 64, 64);
    }
    decodeAhead(names);
    frame();
    EXPECT_EQ(cache.madeAheadCount(), 8u);
    frame();
    EXPECT_EQ(cache.madeAheadCount(), 12u);
    EXPECT_EQ(device.made, 12);
    for (const std::string& name : names)
        expectPixelsOf(name, cache.getTexture(name));
    EXPECT_EQ(cache.uploadCount(), 0u) << "asked for after they were made: no upload";
    EXPECT_EQ(device.made, 12);
    EXPECT_EQ(cache.decodeCount(), 0u);
    EXPECT_EQ(cache.getTexture(names[3])->getName(), names[3]) << "named as asked for";
}

TEST_F(TextureAheadTest, ABigPictureIsFilledInStripsOverSeveralFramesAndTheStripsMakeThePicture) {
    writePattern("big.png", kBigSide, kBigSide);
    decodeAhead({"big.png"});
    // The first frame makes the empty texture (a budget's worth of its bytes), the next four
    // fill it a quarter at a time.
    frame();
    EXPECT_EQ(device.madeEmpty, 1);
    EXPECT_TRUE(device.strips.empty());
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(cache.madeAheadCount(), 0u) << "not the cache's before it is complete";
        frame();
        ASSERT_EQ(device.strips.size(), size_t(i));
    }
    EXPECT_EQ(cache.madeAheadCount(), 1u);
    int next = 0;
    for (const auto& strip : device.strips) {
        EXPECT_EQ(strip.x, 0);
        EXPECT_EQ(strip.w, kBigSide);
        EXPECT_EQ(strip.y, next) << "strips follow each other";
        EXPECT_LE(size_t(strip.w) * size_t(strip.h) * 4, kBudget) << "within a frame's budget";
        next = strip.y + strip.h;
    }
    EXPECT_EQ(next, kBigSide);
    Texture* texture = cache.getTexture("big.png");
    EXPECT_EQ(texture, device.strips.front().texture);
    expectPixelsOf("big.png", texture);
    EXPECT_EQ(cache.uploadCount(), 0u);
    EXPECT_EQ(device.made, 0) << "never made whole";
}

TEST_F(TextureAheadTest, APictureAskedForBeforeItsTextureIsCompleteIsCompletedAtOnce) {
    const struct {
        const char* what;
        bool smallFirst;  // a small picture given before the big one takes the first frame's
                          // budget: the big one is taken then, and started in a frame of its own
        int frames;       // frames run before it is asked for
        int madeEmpty;    // empty textures the device made
        int madeWhole;    // textures the device made whole (the small one included)
        size_t strips;    // strips sent in all
    } cases[] = {
        {"decoded, not taken yet", false, 0, 0, 1, 0},
        {"taken, its texture not started", true, 1, 0, 2, 0},
        {"its empty texture made", false, 1, 1, 0, 1},
        {"half filled", false, 3, 1, 0, 3},
    };
    writePattern("big.png", kBigSide, kBigSide);
    writePattern("small.png", 128, 128);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache.removeAllTextures();
        device = RecordingDevice{};
        const uint64_t uploads = cache.uploadCount();
        if (c.smallFirst)
            decodeAhead({"small.png", "big.png"});
        else
            decodeAhead({"big.png"});
        for (int i = 0; i < c.frames; ++i)
            frame();
        EXPECT_TRUE(cache.hasAheadWork());
        Texture* texture = cache.getTexture("big.png");
        expectPixelsOf("big.png", texture);
        EXPECT_EQ(device.madeEmpty, c.madeEmpty);
        EXPECT_EQ(device.made, c.madeWhole);
        EXPECT_EQ(device.strips.size(), c.strips);
        EXPECT_EQ(cache.decodeCount(), 0u) << "the decoded picture is used";
        EXPECT_EQ(cache.uploadCount(), uploads + 1);
        frame();
        EXPECT_FALSE(cache.hasAheadWork());
        EXPECT_EQ(cache.getTexture("big.png"), texture) << "one texture, kept";
        EXPECT_EQ(device.strips.size(), c.strips) << "nothing more sent";
    }
}

TEST_F(TextureAheadTest, APurgeDropsTexturesMadeAheadThatNothingUses) {
    writePattern("used.png", 64, 64);
    writePattern("unused.png", 64, 64);
    decodeAhead({"used.png", "unused.png"});
    frame();
    ASSERT_EQ(cache.madeAheadCount(), 2u);
    RefPtr<Texture> held(cache.getTexture("used.png"));
    director->purgeCachedData();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTexture("used.png"), held.get());
    cache.getTexture("unused.png");
    EXPECT_EQ(cache.decodeCount(), 1u) << "dropped, so read again";
}

TEST_F(TextureAheadTest, TheEndOfThePrefetchDropsAHalfMadeTexture) {
    writePattern("big.png", kBigSide, kBigSide);
    decodeAhead({"big.png"});
    frame();
    frame();
    ASSERT_TRUE(cache.hasAheadWork());
    cache.endPrefetch();
    EXPECT_FALSE(cache.hasAheadWork());
    frame();
    EXPECT_EQ(device.strips.size(), 1u) << "nothing more sent";
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureAheadTest, NothingPendingNothingDone) {
    writePattern("a.png", 64, 64);
    EXPECT_FALSE(cache.hasAheadWork());
    frame();
    EXPECT_EQ(cache.makeAhead(), 0u);
    decodeAhead({"a.png"});
    frame();
    EXPECT_EQ(cache.madeAheadCount(), 1u);
    EXPECT_FALSE(cache.hasAheadWork());
    const int made = device.made;
    frame();
    EXPECT_EQ(device.made, made);
    EXPECT_EQ(cache.makeAhead(), 0u);
}

TEST_F(TextureAheadTest, ADeviceThatCannotMakeEmptyTexturesGetsBigPicturesWhole) {
    device.canMakeEmpty = false;
    writePattern("big.png", kBigSide, kBigSide);
    decodeAhead({"big.png"});
    frame();
    EXPECT_EQ(cache.madeAheadCount(), 1u);
    EXPECT_EQ(device.made, 1);
    expectPixelsOf("big.png", cache.getTexture("big.png"));
}

TEST_F(TextureAheadTest, APictureTooBigToMakeInOneFrameWaitsDecodedUntilItIsAskedFor) {
    writePattern("huge.png", kBigSide, kBigSide + 1);
    decodeAhead({"huge.png"});
    for (int i = 0; i < 8; ++i)
        frame();
    EXPECT_EQ(device.madeEmpty, 0);
    EXPECT_EQ(device.made, 0);
    expectPixelsOf("huge.png", cache.getTexture("huge.png"));
    EXPECT_EQ(device.made, 1);
    EXPECT_EQ(cache.decodeCount(), 0u) << "made from the pixels decoded ahead";
}

TEST_F(TextureAheadTest, APictureTooBigToMakeInOneFrameIsMadeAheadInStripsIntoASpareOfItsSize) {
    writePattern("huge.png", kBigSide, kBigSide + 1);
    device.spares = {{kBigSide + 1, kBigSide}, {kBigSide, kBigSide + 1}};
    decodeAhead({"huge.png"});
    int frames = 0;
    while (cache.hasAheadWork() && frames < 20) {
        frame();
        ++frames;
    }
    EXPECT_EQ(cache.madeAheadCount(), 1u);
    EXPECT_EQ(device.sparesTaken, 1);
    EXPECT_EQ(device.spares, (std::vector<std::pair<int, int>>{{kBigSide + 1, kBigSide}}))
        << "the spare of its size is the one taken";
    EXPECT_EQ(device.made, 0) << "never made whole";
    // The spare costs nothing to make: every frame fills a budget's worth of rows, the first too.
    EXPECT_EQ(frames, 5);
    ASSERT_FALSE(device.strips.empty());
    int next = 0;
    for (const auto& strip : device.strips) {
        EXPECT_EQ(strip.y, next) << "strips follow each other";
        EXPECT_LE(size_t(strip.w) * size_t(strip.h) * 4, kBudget) << "within a frame's budget";
        next = strip.y + strip.h;
    }
    EXPECT_EQ(next, kBigSide + 1);
    expectPixelsOf("huge.png", cache.getTexture("huge.png"));
    EXPECT_EQ(cache.uploadCount(), 0u);
}

TEST_F(TextureAheadTest, OneSpareServesOneBigPictureAndTheNextOfItsSizeWaitsToBeAskedFor) {
    writePattern("huge1.png", kBigSide, kBigSide + 1);
    writePattern("huge2.png", kBigSide, kBigSide + 1);
    device.spares = {{kBigSide, kBigSide + 1}};
    decodeAhead({"huge1.png", "huge2.png"});
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(cache.madeAheadCount(), 1u);
    EXPECT_EQ(device.madeEmpty, 1);
    EXPECT_EQ(device.made, 0);
    expectPixelsOf("huge1.png", cache.getTexture("huge1.png"));
    EXPECT_EQ(device.made, 0);
    expectPixelsOf("huge2.png", cache.getTexture("huge2.png"));
    EXPECT_EQ(device.made, 1) << "made whole when asked for";
    EXPECT_EQ(cache.decodeCount(), 0u);
}

TEST_F(TextureAheadTest, ABigPictureLeftWaitingGoesIntoASpareOfItsSizeOnceThereIsOne) {
    const struct {
        const char* what;
        int frames;  // frames run once the spare is there, before it is asked for
        size_t strips;
    } cases[] = {
        {"made ahead in strips", 5, 5},
        {"asked for at once: filled whole into the spare", 0, 1},
    };
    writePattern("huge.png", kBigSide, kBigSide + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache.removeAllTextures();
        device = RecordingDevice{};
        decodeAhead({"huge.png"});
        for (int i = 0; i < 3; ++i)
            frame();
        ASSERT_EQ(device.madeEmpty, 0) << "waits without a spare";
        device.spares = {{kBigSide, kBigSide + 1}};
        for (int i = 0; i < c.frames; ++i)
            frame();
        expectPixelsOf("huge.png", cache.getTexture("huge.png"));
        EXPECT_EQ(device.sparesTaken, 1);
        EXPECT_EQ(device.made, 0) << "never made whole";
        EXPECT_EQ(device.strips.size(), c.strips);
        EXPECT_FALSE(cache.hasAheadWork());
    }
}

TEST_F(TextureAheadTest, WithoutADeviceSizeOnlyTexturesAreMadeAheadAtOnce) {
    GraphicsDevice::setCurrent(nullptr);
    writePattern("big.png", kBigSide, kBigSide);
    writePattern("small.png", 32, 16);
    decodeAhead({"big.png", "small.png"});
    frame();
    EXPECT_EQ(cache.madeAheadCount(), 2u);
    Texture* small = cache.getTexture("small.png");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->getPixelsWide(), 32);
    EXPECT_EQ(small->getPixelsHigh(), 16);
    EXPECT_EQ(cache.uploadCount(), 0u);
    EXPECT_EQ(cache.decodeCount(), 0u);
}

}  // namespace
