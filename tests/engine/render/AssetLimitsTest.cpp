// Each kind of asset the drawing layer reads has a limit: a file over it is refused before it is
// read, with one log line, and counts as missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/files/AssetLimits.h"
#include "engine/render/BMFont.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/LogLines.h"
#include "tests/engine/render/TempAssets.h"

namespace {

using namespace engine;

class AssetLimitsTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = rendertest::useAsAssetRoot(assets);
    }
    void TearDown() override {
        BMFont::clearCache();
        AssetPaths::setRoot("");
        EngineTest::TearDown();
    }
    // A file of `bytes` bytes that takes no room on disk.
    void writeSparse(const std::string& name, size_t bytes) {
        rendertest::writeText(root + "/" + name, "x");
        std::filesystem::resize_file(root + "/" + name, bytes);
    }
    testsupport::TempFolder assets;
    std::string root;
};

TEST_F(AssetLimitsTest, AFileOverItsKindsLimitIsRefusedUnreadWithOneLogLine) {
    TextureCache cache;
    struct Case {
        const char* name;
        size_t limit;
        std::function<bool(const std::string&)> loads;
    };
    const Case cases[] = {
        {"big.png", AssetLimits::kPictureBytes,
         [&cache](const std::string& n) { return cache.getTexture(n) != nullptr; }},
        {"big.plist", AssetLimits::kParticleBytes,
         [](const std::string& n) {
             RefPtr<ParticleSystem> p(ParticleSystem::create(n));
             return p->getFile() == n && p->getConfig().maxParticles > 0;
         }},
        {"big.fnt", AssetLimits::kBitmapFontBytes,
         [](const std::string& n) { return BMFont::load(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSparse(c.name, c.limit + 1);
        enginetest::LogLines log;
        EXPECT_FALSE(c.loads(c.name));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("larger than " + std::to_string(c.limit) + " bytes"),
                  std::string::npos)
            << log.lines[0];
    }
}

}  // namespace
