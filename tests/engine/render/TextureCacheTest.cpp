/*
 * Checks how the texture cache finds, shares and lets go of pictures, using small PNG files
 * written to a temporary folder that serves as the asset root. The fixture installs its cache
 * before each test, so sprites made by name and the director's purge both work on that cache. A
 * purge goes in two stages: the cache forgets textures that nothing else holds, then PacedRelease
 * frees them over the following frames. The tests run a frame before purging, so that the
 * autorelease pool no longer holds a reference of its own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "engine/frame/Director.h"
#include "engine/frame/PacedRelease.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/LogLines.h"
#include "tests/engine/render/TempAssets.h"

namespace {

using namespace engine;

class TextureCacheTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = rendertest::useAsAssetRoot(assets);
        ::mkdir((root + "/common").c_str(), 0755);
        rendertest::writePng(root + "/common/ring.png", 12, 10, 255, 0, 0);
        rendertest::writePng(root + "/top.png", 3, 3, 0, 255, 0);
        cache.install();
    }
    void TearDown() override {
        // The asset root and search paths are static state of AssetPaths, so they are reset here;
        // otherwise the next test could look in this one's folder.
        cache.uninstall();
        AssetPaths::setRoot("");
        AssetPaths::setSearchPaths({});
        EngineTest::TearDown();
    }
    testsupport::TempFolder assets;
    std::string root;
    TextureCache cache;
};

TEST_F(TextureCacheTest, ResolvesNamesThroughTheSearchPathsAndKeysByTheResolvedFile) {
    AssetPaths::setSearchPaths({"common"});
    Texture* byShortName = cache.getTexture("ring.png");
    ASSERT_NE(byShortName, nullptr);
    EXPECT_EQ(byShortName->getPixelsWide(), 12);
    EXPECT_EQ(byShortName->getPixelsHigh(), 10);
    EXPECT_EQ(cache.getTexture("common/ring.png"), byShortName);  // the same file, one texture
    EXPECT_NE(cache.getTexture("top.png"), nullptr);              // the root itself comes last
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextureCacheTest, PurgeDropsOnlyTexturesThatNothingElseHolds) {
    AssetPaths::setSearchPaths({"common"});
    Sprite* used = Sprite::create("ring.png");
    scene->addChild(used);
    ASSERT_NE(cache.getTexture("top.png"), nullptr);
    frame();  // let the autorelease pool go
    director->purgeCachedData();
    // ring.png stays because the sprite in the scene holds its texture; top.png was held by
    // nothing but the cache.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTexture("ring.png"), used->getTexture());
    used->removeFromParent();
    frame();
    director->purgeCachedData();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureCacheTest, ThePurgedTexturesAreFreedOverTheNextFramesOrAtOnceWhenAllAreDropped) {
    // Forty pictures, each counting the least a texture counts: a frame lets go of a budget's.
    constexpr int kPictures = 40;
    constexpr int kPerFrame = int(PacedRelease::kBytesPerFrame / PacedRelease::kLeastBytes);
    for (int i = 0; i < kPictures; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        rendertest::writePng(root + "/" + name, 4, 4, 0, 0, uint8_t(i));
        ASSERT_NE(cache.getTexture(name), nullptr);
    }
    frame();
    director->purgeCachedData();
    EXPECT_EQ(cache.size(), 0u) << "dropped from the cache at once";
    EXPECT_EQ(PacedRelease::pending(), size_t(kPictures)) << "and freed later";
    frame();
    EXPECT_EQ(PacedRelease::pending(), size_t(kPictures - kPerFrame));
    // Rounded up, so a partial last batch gets a frame of its own. If kPerFrame were 16, 40
    // pictures would need 3 frames (16, 16, 8); one has already run, which leaves 2 to advance.
    const int frames = (kPictures + kPerFrame - 1) / kPerFrame;
    advance(double(frames - 1) / 60);
    EXPECT_EQ(PacedRelease::pending(), 0u);

    for (int i = 0; i < kPictures; ++i)
        cache.getTexture("p" + std::to_string(i) + ".png");
    frame();
    director->purgeCachedData();
    ASSERT_EQ(PacedRelease::pending(), size_t(kPictures));
    // No frame runs between this call and the check, so the queue left by the purge has to be
    // emptied inside the call.
    cache.removeAllTextures();
    EXPECT_EQ(PacedRelease::pending(), 0u);
}

TEST_F(TextureCacheTest, AMissingPictureGivesOneLogLineAndAnEmptySprite) {
    enginetest::LogLines log;
    Sprite* sprite = Sprite::create("nowhere.png");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("nowhere.png"), std::string::npos);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 0);
}

}  // namespace
