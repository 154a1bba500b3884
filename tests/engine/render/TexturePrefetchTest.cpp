// The texture cache's decode-ahead: pictures read and decoded on worker threads, then only made
// into textures when asked for.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/render/PicturePrefetcher.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/LogLines.h"
#include "tests/engine/render/TempAssets.h"

namespace {

using namespace engine;

// Threads of this process now.
size_t threadCount() {
    // Linux lists one directory per thread under /proc/self/task; the test for a leading dot
    // leaves out the . and .. entries. The result is 0 if the folder cannot be opened.
    size_t n = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(dir))
            n += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return n;
}

// Writes p0.png to p5.png, each with its own size and colour, so a picture handed out under the
// wrong name shows up in the checks. The cache is not part of the fixture: tests build their own,
// to choose the number of threads and the moment of destruction.
class TexturePrefetchTest : public enginetest::EngineTest {
  protected:
    static constexpr int kPictures = 6;
    void SetUp() override {
        EngineTest::SetUp();
        root = rendertest::useAsAssetRoot(assets);
        for (int i = 0; i < kPictures; ++i) {
            names.push_back("p" + std::to_string(i) + ".png");
            rendertest::writePng(root + "/" + names.back(), width(i), height(i), uint8_t(40 * i),
                                 uint8_t(200 - 30 * i), 7);
        }
    }
    void TearDown() override {
        AssetPaths::setRoot("");
        AssetPaths::setSearchPaths({});
        EngineTest::TearDown();
    }
    // Sizes run from 8 x 5 for p0 to 23 x 15 for p5; p3 is 17 x 11.
    static int width(int i) { return 8 + 3 * i; }
    static int height(int i) { return 5 + 2 * i; }
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
    // checks still run.
    void expectEveryPicture(TextureCache* cache) {
        for (int i = 0; i < kPictures; ++i) {
            Texture* texture = cache->getTexture(names[i]);
            ASSERT_NE(texture, nullptr) << names[i];
            EXPECT_EQ(texture->getPixelsWide(), width(i)) << names[i];
            EXPECT_EQ(texture->getPixelsHigh(), height(i)) << names[i];
        }
    }

    testsupport::TempFolder assets;
    std::string root;
    std::vector<std::string> names;
};

TEST_F(TexturePrefetchTest, DecodesWhatItIsGivenAndTheUseDecodesNothingMore) {
    TextureCache cache;
    ASSERT_NE(cache.getTexture(names[0]), nullptr);  // cached already: not read ahead
    ASSERT_EQ(cache.decodeCount(), 1u);
    std::vector<std::string> asked = names;
    asked.push_back("nowhere.png");  // no such file: skipped
    cache.prefetch(asked);
    cache.waitForPrefetch();
    // Five of the six: names[0] was cached by the first getTexture, and nowhere.png adds nothing
    // to either count.
    EXPECT_EQ(cache.prefetchDecodeCount(), uint64_t(kPictures - 1));
    EXPECT_EQ(cache.prefetchedCount(), size_t(kPictures - 1));
    expectEveryPicture(&cache);
    // Still the one decode from before the prefetch; the other five textures were built from
    // pixels the workers had ready.
    EXPECT_EQ(cache.decodeCount(), 1u);
    EXPECT_EQ(cache.prefetchedCount(), 0u);  // each taken once
    cache.prefetch(names);                   // all cached now: nothing to do
    cache.waitForPrefetch();
    EXPECT_EQ(cache.prefetchDecodeCount(), uint64_t(kPictures - 1));
}

TEST_F(TexturePrefetchTest, AskingBeforeTheDecodeEndsGivesTheSamePicturesDecodedOnce) {
    // Whether a picture is still queued, being decoded or done when it is asked for, it comes
    // out the same and is decoded exactly once, here or by a worker.
    for (int threads : {0, 1, 3}) {
        SCOPED_TRACE(threads);
        TextureCache cache(threads);
        cache.prefetch(names);
        expectEveryPicture(&cache);
        cache.waitForPrefetch();
        // decodeCount covers pictures decoded inside getTexture, prefetchDecodeCount those done by
        // workers. The split depends on timing, but the sum must be 6.
        EXPECT_EQ(cache.decodeCount() + cache.prefetchDecodeCount(), uint64_t(kPictures));
        // With no workers nothing can be decoded ahead, so here the split is known: all six fall
        // to getTexture.
        if (threads == 0) {
            EXPECT_EQ(cache.decodeCount(), uint64_t(kPictures));
        }
        EXPECT_EQ(cache.prefetchedCount(), 0u);
    }
}

TEST_F(TexturePrefetchTest, AFileTheWorkersCannotDecodeIsLoadedAsWithoutPrefetchWithItsLogLine) {
    std::vector<uint8_t> png;
    // p5.png is the source of the truncated case: its first half still starts as a valid PNG, so
    // decoding fails partway and not at the signature.
    ASSERT_TRUE(AssetPaths::readFile(root + "/p5.png", &png));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a picture", "this is text"},
        {"half a picture", std::string(png.begin(), png.begin() + long(png.size() / 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rendertest::writeText(root + "/bad.png", c.bytes);
        TextureCache cache;
        enginetest::LogLines log;
        cache.prefetch({"bad.png"});
        cache.waitForPrefetch();
        // A failed decode counts as well: the counter goes up per attempt, not per usable picture.
        EXPECT_EQ(cache.prefetchDecodeCount(), 1u);
        EXPECT_TRUE(log.lines.empty());  // the workers never log
        EXPECT_EQ(cache.getTexture("bad.png"), nullptr);
        EXPECT_EQ(cache.decodeCount(), 1u);  // tried again here
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines.back().find("bad.png\" is not a usable PNG picture"), std::string::npos)
            << log.lines.back();
    }
}

TEST_F(TexturePrefetchTest, APurgeKeepsWhatIsDecodedAheadAndTheEndOfThePrefetchDropsIt) {
    TextureCache cache;
    cache.install();
    cache.prefetch(names);
    director->purgeCachedData();  // with the workers busy
    cache.waitForPrefetch();
    // Pixels decoded ahead have no user yet, so a purge that treated them like unused textures
    // would throw the prefetch away. All six must still be there.
    EXPECT_EQ(cache.prefetchedCount(), size_t(kPictures));
    cache.endPrefetch();
    EXPECT_EQ(cache.prefetchedCount(), 0u);
    expectEveryPicture(&cache);
    EXPECT_EQ(cache.decodeCount(), uint64_t(kPictures));  // decoded again, here
    cache.uninstall();
}

TEST_F(TexturePrefetchTest, EndingOrShuttingDownWithWorkInFlightLeavesNothingBehind) {
    std::vector<std::string> big;
    for (int i = 0; i < 24; ++i) {
        big.push_back("big" + std::to_string(i) + ".png");
        rendertest::writePng(root + "/" + big.back(), 300, 300, uint8_t(i), 0, 0);
    }
    // Taken before the cache exists, so its three workers are the whole difference in the later
    // counts.
    const size_t before = threadCount();
    {
        TextureCache cache(3);
        cache.prefetch(big);
        cache.endPrefetch();  // in-flight pictures are finished and thrown away
        // endPrefetch ends the work but not the threads: they stay, ready for the second prefetch
        // below.
        EXPECT_EQ(threadCount(), before + 3);
        cache.waitForPrefetch();
        EXPECT_EQ(cache.prefetchedCount(), 0u);
        // Fewer than 24 decodes show that pictures still queued were dropped; this counts on
        // endPrefetch coming before the workers get through all the 300 x 300 files.
        EXPECT_LT(cache.prefetchDecodeCount(), big.size());
        cache.prefetch(big);  // destroyed with this in flight
    }
    // The destructor must wait for its workers to end; one still running would be counted here.
    EXPECT_EQ(threadCount(), before);
}

TEST_F(TexturePrefetchTest, TheWorkersDecodeTheFilesPixels) {
    PicturePrefetcher prefetcher(2);
    const std::string path = root + "/p3.png";
    prefetcher.add({path, root + "/nowhere.png"});
    prefetcher.waitIdle();
    PicturePrefetcher::Picture picture;
    ASSERT_EQ(prefetcher.take(path, &picture), PicturePrefetcher::Taken::Decoded);
    EXPECT_EQ(picture.width, width(3));
    EXPECT_EQ(picture.height, height(3));
    // Four bytes per pixel: 17 * 11 * 4 = 748.
    ASSERT_EQ(picture.pixels.size(), size_t(width(3) * height(3) * 4));
    // From SetUp with i = 3: red is 40 * 3 = 120 and green is 200 - 30 * 3 = 110. The second-last
    // byte is the blue of the last pixel, 7 in each picture.
    EXPECT_EQ(picture.pixels[0], 120);
    EXPECT_EQ(picture.pixels[1], 110);
    EXPECT_EQ(picture.pixels[picture.pixels.size() - 2], 7);
    EXPECT_EQ(prefetcher.take(path, &picture), PicturePrefetcher::Taken::NotFetched);  // once
    // A path that was tried and could not be read is told apart from one that was never queued or
    // is already taken.
    EXPECT_EQ(prefetcher.take(root + "/nowhere.png", &picture), PicturePrefetcher::Taken::Failed);
    prefetcher.shutdown();
    prefetcher.add({path});  // refused after shutdown
    EXPECT_EQ(prefetcher.take(path, &picture), PicturePrefetcher::Taken::NotFetched);
}

TEST_F(TexturePrefetchTest, RecordsThePicturesAskedForOnceInTheirOrder) {
    TextureCache cache;
    cache.getTexture(names[4]);  // before the recording
    cache.startRecording();
    cache.getTexture(names[2]);
    cache.getTexture(names[0]);
    cache.getTexture(names[2]);
    cache.getTexture(names[4]);  // cached already, still one of the pictures asked for
    cache.getTexture("nowhere.png");
    // The second request for p2.png is not repeated, and nowhere.png, which gave no texture, is
    // left out.
    EXPECT_EQ(cache.stopRecording(), (std::vector<std::string>{names[2], names[0], names[4]}));
    cache.getTexture(names[1]);
    // The first stop ended the recording, so p1.png was not noted.
    EXPECT_TRUE(cache.stopRecording().empty());
}

}  // namespace
