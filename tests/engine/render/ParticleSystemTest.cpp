/*
 * Particle systems are created from small plists written into a temporary asset root, stepped with
 * a simulated clock, and judged by how many particles are alive. The expected counts follow from
 * the plist: particles are born at maxParticles divided by the lifespan, and the lifespan has no
 * variance, so age alone decides when one dies. A system has to be added to the scene before the
 * clock is advanced, since the scene is what steps it. Log lines are captured where a missing or
 * damaged file should be reported.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/LogLines.h"
#include "tests/engine/render/TempAssets.h"

namespace {

using namespace engine;

// Only the four arguments vary between tests; the other keys are fixed, and the tests compare
// against their values, so a change here needs the same change there. The lifespan variance stays
// 0 because the count checks depend on it.
std::string plist(int maxParticles, float life, float duration, const char* texture) {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\"><dict>\n"
               "<key>maxParticles</key><real>") +
           std::to_string(maxParticles) + "</real>\n<key>particleLifespan</key><real>" +
           std::to_string(life) + "</real>\n<key>particleLifespanVariance</key><real>0</real>\n" +
           "<key>duration</key><real>" + std::to_string(duration) + "</real>\n" +
           "<key>angle</key><real>90</real><key>angleVariance</key><real>10</real>\n"
           "<key>speed</key><real>100</real><key>speedVariance</key><real>0</real>\n"
           "<key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>\n"
           "<key>sourcePositionVariancex</key><real>4</real>"
           "<key>sourcePositionVariancey</key><real>0</real>\n"
           "<key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>4</"
           "real>\n"
           "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>"
           "<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>\n"
           "<key>finishColorAlpha</key><real>0</real>\n"
           "<key>rotationStart</key><real>0</real><key>rotationEnd</key><real>90</real>\n"
           "<key>blendFuncSource</key><integer>770</integer>"
           "<key>blendFuncDestination</key><integer>1</integer>\n"
           "<key>textureFileName</key><string>" +
           texture + "</string>\n</dict></plist>\n";
}

class ParticleSystemTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = rendertest::useAsAssetRoot(assets);
        // Burst gives 100 particles living 1 s, so 100 births a second, and its duration of -1
        // means it never stops. The picture is only named, not written, as the tests check no more
        // than the name.
        rendertest::writeText(root + "/burst.plist", plist(100, 1.0f, -1, "dot.png"));
        // Short gives 30 particles living 0.5 s, so 60 births a second, for half a second.
        rendertest::writeText(root + "/short.plist", plist(30, 0.5f, 0.5f, ""));
        // A fixed seed makes anything drawn from std::rand the same on each run.
        std::srand(7);
    }
    void TearDown() override {
        // The root is cleared while the folder still exists: the fixture's members are destroyed
        // only after TearDown.
        AssetPaths::setRoot("");
        EngineTest::TearDown();
    }
    testsupport::TempFolder assets;
    std::string root;
};

TEST_F(ParticleSystemTest, ReadsTheGravityModeKeys) {
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    const ParticleConfig& c = p->getConfig();
    EXPECT_EQ(c.maxParticles, 100);
    EXPECT_FLOAT_EQ(c.life, 1.0f);
    EXPECT_FLOAT_EQ(c.gravity.y, -50);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.finishColor.a, 0);
    EXPECT_FLOAT_EQ(c.rotationEnd, 90);
    EXPECT_EQ(c.textureFileName, "dot.png");
    // The plist's source 770 and destination 1 have to be read as a pair to give this mode.
    EXPECT_EQ(c.blendMode(), BlendMode::Additive);
    EXPECT_FLOAT_EQ(c.emissionRate, 100);  // maxParticles / lifespan
}

TEST_F(ParticleSystemTest, CountGrowsAtTheEmissionRateAndStaysAtTheMaximum) {
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    scene->addChild(p);
    advance(0.5);
    // Half a second at 100 a second, and none is old enough to die yet. The tolerance covers
    // births falling on either side of a frame.
    EXPECT_NEAR(double(p->getParticleCount()), 50, 2);
    advance(1.5);
    // Each lives 1 s and 100 are born a second: the maximum, give or take the one just dying.
    EXPECT_GE(p->getParticleCount(), 98u);
    EXPECT_LE(p->getParticleCount(), 100u);
    advance(3);
    EXPECT_LE(p->getParticleCount(), 100u);
    // Five seconds in, the negative duration still has not ended the emission.
    EXPECT_TRUE(p->isActive());
}

TEST_F(ParticleSystemTest, AFiniteDurationStopsEmittingAndTheParticlesRunOut) {
    ParticleSystem* p = ParticleSystem::create("short.plist");
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    advance(0.4);
    // At 60 births a second about 24 are alive after 0.4 s, and the first would die only at 0.5 s.
    EXPECT_GT(p->getParticleCount(), 15u);
    advance(0.2);
    // At 0.6 s the duration of 0.5 s is over, but particles born near its end live until about 1
    // s, so the system is inactive without being empty.
    EXPECT_FALSE(p->isActive());
    advance(0.6);
    // By 1.2 s the last particle is gone. The test holds no reference of its own, so p is not
    // touched after the removal.
    EXPECT_EQ(scene->getChildrenCount(), 0u);  // empty and stopped: removed itself
}

TEST_F(ParticleSystemTest, ReinitialisingFromAnotherFileRestartsWithItsSettings) {
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    scene->addChild(p);
    advance(1.0);
    ASSERT_GT(p->getParticleCount(), 50u);
    // The system is loaded again while it is running in the scene: the live particles have to go
    // at once, not die out under the new settings.
    p->initWithFile("short.plist");
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getConfig().maxParticles, 30);
    advance(0.3);
    // 0.3 s at the new 60 a second is 18, where the old rate would have given 30.
    EXPECT_NEAR(double(p->getParticleCount()), 18, 2);
}

TEST_F(ParticleSystemTest, AMissingFileGivesOneLogLineAndEmitsNothing) {
    enginetest::LogLines log;
    ParticleSystem* p = ParticleSystem::create("none.plist");
    // Creation still returns a system that can be added to the scene and stepped, which the rest
    // of the test relies on.
    EXPECT_EQ(log.lines.size(), 1u);
    scene->addChild(p);
    advance(0.5);
    EXPECT_EQ(p->getParticleCount(), 0u);
}

// A damaged file: two thousand million particles (the sparkle of the home screen once asked for
// that and the game aborted at every start), particles 1e30 pixels wide, a size that is no
// number.
TEST_F(ParticleSystemTest, ADamagedFileIsClampedToSaneCountsAndSizesWithOneLogLine) {
    // The count still fits a 32-bit int, so it reaches the clamp as a number and not as an
    // overflow.
    std::string text = plist(2000000000, 1.0f, -1, "");
    // Looking for the text first turns a change in the plist builder into a failure here;
    // otherwise the test would run on an undamaged file.
    auto replace = [&text](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("<key>startParticleSize</key><real>16</real>",
            "<key>startParticleSize</key><real>1e30</real>");
    // The key is matched together with its value because a bare value of 4 also occurs in
    // sourcePositionVariancex, which comes earlier.
    replace("<key>finishParticleSize</key><real>4</real>",
            "<key>finishParticleSize</key><real>nan</real>");
    rendertest::writeText(root + "/damaged.plist", text);
    enginetest::LogLines log;
    ParticleSystem* p = ParticleSystem::create("damaged.plist");
    const ParticleConfig& c = p->getConfig();
    EXPECT_EQ(c.maxParticles, ParticleConfig::kMaxParticles);
    EXPECT_EQ(c.startSize, ParticleConfig::kMaxParticleSize);
    EXPECT_EQ(c.finishSize, -1);  // the default: keep the start size
    // Three keys are damaged but share one line, so the loop below looks for each key in that same
    // line.
    ASSERT_EQ(log.lines.size(), 1u);
    for (const char* key : {"maxParticles", "startParticleSize", "finishParticleSize"})
        EXPECT_NE(log.lines[0].find(key), std::string::npos) << log.lines[0];
    scene->addChild(p);
    advance(0.5);  // emitted at the clamped count over their life of 1 s
    EXPECT_NEAR(double(p->getParticleCount()), ParticleConfig::kMaxParticles / 2, 200);
}

}  // namespace
