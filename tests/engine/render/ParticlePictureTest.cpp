// Where a particle system's picture comes from: a file beside the plist, else the picture the
// plist carries. On the headless backend, with the texture cache installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/AssetPaths.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/LogLines.h"
#include "tests/engine/render/HeadlessRender.h"
#include "tests/engine/render/TempAssets.h"

namespace {

using namespace engine;

// The fixture plists are copied into a fresh temporary asset root for each test, so a test can put
// a picture beside them without changing the fixtures or the next test.
class ParticlePicture : public rendertest::HeadlessRenderTest {
  protected:
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        root = rendertest::useAsAssetRoot(assets);
        for (const char* name : {"embedded_png.plist", "embedded_tiff.plist"}) {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(
                AssetPaths::readFile(std::string(DONUT_RENDER_FIXTURES) + "/" + name, &bytes));
            ASSERT_TRUE(Image::writeFileAtomically(root + "/" + name, bytes));
        }
    }
    testsupport::TempFolder assets;
    std::string root;
};

TEST_F(ParticlePicture, TheCarriedPictureIsUsedWhenTheNamedOneIsMissingAndDecodedOnce) {
    enginetest::LogLines log;
    ParticleSystem* first = ParticleSystem::create("embedded_png.plist");
    ASSERT_NE(first->getTexture(), nullptr);
    // Width and height differ, so a decoder that swapped them would fail here.
    EXPECT_EQ(first->getTexture()->getPixelsWide(), 3);
    EXPECT_EQ(first->getTexture()->getPixelsHigh(), 5);
    ParticleSystem* second = ParticleSystem::create("embedded_png.plist");
    // The same texture object, not just an equal one, is what shows that the second system did not
    // decode the picture again.
    EXPECT_EQ(second->getTexture(), first->getTexture());
    // gtest evaluates the streamed message only when the expectation fails, so the empty list is
    // never indexed.
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
}

TEST_F(ParticlePicture, AFileBesideThePlistWinsOverTheCarriedPicture) {
    // The file is 7 by 6 and the carried picture 3 by 5, so the width alone tells which one was
    // taken.
    rendertest::writePng(root + "/embedded_png_missing.png", 7, 6, 10, 20, 30);
    ParticleSystem* p = ParticleSystem::create("embedded_png.plist");
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 7);
}

TEST_F(ParticlePicture, ACarriedTiffGivesOneLogLineAndSoftDots) {
    enginetest::LogLines log;
    ParticleSystem* p = ParticleSystem::create("embedded_tiff.plist");
    EXPECT_EQ(p->getTexture(), nullptr);
    // This has to be an ASSERT: the lines below index the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("TIFF"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("embedded_tiff.plist"), std::string::npos) << log.lines[0];
    // A system without a texture still has to be stepped by the scene like any other.
    scene->addChild(p);
    advance(0.5);
    EXPECT_GT(p->getParticleCount(), 0u);  // still emits, with the default dots
}

}  // namespace
