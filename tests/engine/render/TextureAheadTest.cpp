// Textures made ahead: the pictures the decode-ahead decoded become textures a little each frame,
// within the cache's per-frame byte budget, big ones in strips of rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/frame/PacedRelease.h"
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

// A device that keeps what it is sent: counts of textures made, and every strip filled. With
// stripRows set, it makes a picture of more than a frame's budget as a device holding it in
// strips of that many rows does: its empty texture costs nothing, and filling rows first makes
// the strips they fall in. `work` adds up the bytes of everything made and sent.
class RecordingDevice : public GraphicsDevice {
  public:
    static constexpr size_t kBudget = TextureCache::kAheadBytesPerFrame;
    struct Strip {
        const Texture* texture;
        int x, y, w, h;
    };
    Texture* createTexture(const Image& image, const std::string& name) override {
        ++made;
        work += 2 * image.getDataSize();
        auto* t = new PixelTexture(image.getWidth(), image.getHeight(), name);
        t->pixels.assign(image.getData(), image.getData() + image.getDataSize());
        t->autorelease();
        return t;
    }
    Texture* createEmptyTexture(int w, int h, const std::string& name) override {
        if (!canMakeEmpty)
            return nullptr;
        ++madeEmpty;
        work += emptyTextureBytes(w, h);
        auto* t = new PixelTexture(w, h, name);
        t->pixels.assign(size_t(w) * size_t(h) * 4, 0xCD);
        t->autorelease();
        return t;
    }
    size_t emptyTextureBytes(int w, int h) const override {
        const size_t bytes = size_t(w) * size_t(h) * 4;
        return stripRows > 0 && bytes > kBudget ? 0 : bytes;
    }
    size_t fillBytes(const Texture* texture, int firstRow, int rowCount) const override {
        return GraphicsDevice::fillBytes(texture, firstRow, rowCount) +
               unmadeStrips(texture, firstRow, rowCount).size() * size_t(stripRows) *
                   size_t(texture->getPixelsWide()) * 4;
    }
    bool updateTexture(Texture* texture, const Image& image, int x, int y, int w, int h) override {
        auto* t = dynamic_cast<PixelTexture*>(texture);
        if (!t || t->getPixelsWide() != image.getWidth() || y + h > image.getHeight())
            return false;
        work += fillBytes(texture, y, h) - GraphicsDevice::fillBytes(texture, y, h) +
                size_t(w) * size_t(h) * 4;
        for (int strip : unmadeStrips(texture, y, h))
            madeStrips.insert({texture, strip});
        for (int row = y; row < y + h; ++row) {
            const size_t at = (size_t(row) * size_t(image.getWidth()) + size_t(x)) * 4;
            std::memcpy(t->pixels.data() + at, image.getData() + at, size_t(w) * 4);
        }
        strips.push_back({texture, x, y, w, h});
        return true;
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
    int stripRows = 0;
    size_t work = 0;
    std::set<std::pair<const Texture*, int>> madeStrips;

  private:
    std::vector<int> unmadeStrips(const Texture* texture, int firstRow, int rowCount) const {
        std::vector<int> out;
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        if (emptyTextureBytes(w, h) > 0 || rowCount <= 0)
            return out;
        for (int k = firstRow / stripRows; k <= (firstRow + rowCount - 1) / stripRows; ++k)
            if (!madeStrips.count({texture, k}))
                out.push_back(k);
        return out;
    }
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

TEST_F(TextureAheadTest, APictureOfManyFramesBudgetsIsMadeAheadTooAnEmptyTextureFirst) {
    writePattern("huge.png", kBigSide, 3 * kBigSide);
    decodeAhead({"huge.png"});
    frame();
    EXPECT_EQ(device.madeEmpty, 1) << "its empty texture in a frame of its own";
    EXPECT_TRUE(device.strips.empty());
    int frames = 0;
    while (cache.hasAheadWork() && frames < 20) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 12) << "then a budget's worth of rows a frame";
    EXPECT_EQ(cache.madeAheadCount(), 1u);
    EXPECT_EQ(device.made, 0) << "never made whole";
    expectPixelsOf("huge.png", cache.getTexture("huge.png"));
    EXPECT_EQ(cache.uploadCount(), 0u);
}

TEST_F(TextureAheadTest, ATextureMadeAsItIsFilledCostsAtMostAFramesBudgetAndARowEachFrame) {
    // Strips of 48 rows of 2 KiB (96 KiB each): a frame makes and fills about one and a third.
    const int side = kBigSide, rows = 3 * kBigSide + 5;
    device.stripRows = 48;
    const size_t rowBytes = size_t(side) * 4;
    writePattern("huge.png", side, rows);
    writePattern("small.png", 64, 64);
    decodeAhead({"small.png", "huge.png"});
    int frames = 0;
    size_t least = SIZE_MAX;
    while (cache.hasAheadWork() && frames < 100) {
        const size_t before = device.work;
        frame();
        ++frames;
        const size_t work = device.work - before;
        EXPECT_LE(work, kBudget) << "frame " << frames;
        if (cache.hasAheadWork())
            least = std::min(least, work);
    }
    EXPECT_EQ(cache.madeAheadCount(), 2u);
    EXPECT_EQ(device.madeEmpty, 1);
    EXPECT_EQ(device.made, 1) << "only the small picture made whole";
    // Every frame but the last does nearly a budget's work: what is left is less than one more
    // row and the strip it would make.
    EXPECT_GT(least, kBudget - 49 * rowBytes);
    const size_t whole = 2 * size_t(side) * size_t(rows) * 4 + 2 * 64 * 64 * 4;
    EXPECT_EQ(device.work, whole + 48 * rowBytes - 5 * rowBytes) << "each strip made once";
    int next = 0;
    for (const auto& strip : device.strips) {
        if (strip.texture->getPixelsHigh() != rows)
            continue;
        EXPECT_EQ(strip.y, next) << "runs of rows follow each other";
        next = strip.y + strip.h;
    }
    EXPECT_EQ(next, rows);
    expectPixelsOf("huge.png", cache.getTexture("huge.png"));
    EXPECT_EQ(cache.uploadCount(), 0u);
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

TEST_F(TextureAheadTest, ABigPictureIsLetGoOfOverTheNextFramesOnceItsTextureIsMade) {
    const struct {
        const char* what;
        int side;
        bool ahead;              // given to the decode-ahead first
        int framesBeforeAsking;  // -1: made ahead to the end, never asked before
        size_t pending;          // bytes left to let go of once the texture is the cache's
    } cases[] = {
        {"a small picture goes at once", 128, true, -1, 0},
        {"a big picture made ahead", kBigSide, true, -1, size_t(kBigSide) * kBigSide * 4},
        {"a big picture asked for half made", kBigSide, true, 2, size_t(kBigSide) * kBigSide * 4},
        {"a big picture asked for once decoded, before its making began", kBigSide, true, 0,
         size_t(kBigSide) * kBigSide * 4},
        {"a big picture read when asked", kBigSide, false, 0, size_t(kBigSide) * kBigSide * 4},
        {"a small picture read when asked goes at once", 128, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache.removeAllTextures();
        writePattern("p.png", c.side, c.side);
        if (c.ahead)
            decodeAhead({"p.png"});
        const uint64_t madeAhead = cache.madeAheadCount(), uploads = cache.uploadCount();
        const uint64_t decodes = cache.decodeCount();
        if (c.framesBeforeAsking < 0) {
            while (cache.hasAheadWork() && cache.madeAheadCount() == madeAhead)
                cache.makeAhead();
            EXPECT_EQ(cache.madeAheadCount(), madeAhead + 1);
        } else {
            for (int i = 0; i < c.framesBeforeAsking; ++i)
                cache.makeAhead();
            expectPixelsOf("p.png", cache.getTexture("p.png"));
            EXPECT_EQ(cache.uploadCount(), uploads + 1) << "completed or made when asked";
        }
        EXPECT_EQ(cache.decodeCount() - decodes, c.ahead ? 0u : 1u);
        EXPECT_EQ(PacedRelease::pendingBytes(), c.pending);
        if (c.pending > 0) {
            // The letting go may run before the frame's autorelease pool is drained (the first
            // frame after the launch does): the picture's pages still go back off the frame loop
            // first, not all at once in the drain.
            PacedRelease::step();
            EXPECT_EQ(PacedRelease::pending(), 1u) << "waits for its pages";
            PacedRelease::waitForPages();
            PacedRelease::step();
            EXPECT_LT(PacedRelease::pendingBytes(), c.pending / 8) << "its pages are back";
        }
        for (int i = 0; i < 8; ++i)
            frame();
        EXPECT_EQ(PacedRelease::pendingBytes(), 0u) << "gone within a few frames";
        expectPixelsOf("p.png", cache.getTexture("p.png"));
        cache.removeAllTextures();
        PacedRelease::finishAll();
    }
}

}  // namespace
