/*
 * Feeds property list XML to PropertyList, from literals and from files, and checks the values or
 * the failure that come back. The parse functions take the text and a name, while the read
 * function takes a path and finds the file through FileUtils. Malformed, mismatched, missing and
 * oversized input all end the same way: an empty container and one log line, which LogCapture
 * counts. FileUtils is a process-wide singleton, so the tests that read files reset it before use.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/AssetLimits.h"
#include "engine/files/FileUtils.h"
#include "engine/plist/PropertyList.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::PropertyList;

namespace {

// Covers an escaped ampersand and text outside ASCII, both of which must come out as plain
// characters.
const char* kLanguageFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array>
  <dict><key>id</key><string>start</string><key>info</key><string>Start &amp; play</string></dict>
  <dict><key>id</key><string>close</string><key>info</key><string>关闭</string></dict>
</array>
</plist>)";

// Holds one value of each scalar kind plus a nested dictionary, with negative and fractional
// numbers among them.
const char* kParticleFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>120</integer>
  <key>duration</key><real>-1</real>
  <key>angle</key><real>90.5</real>
  <key>textureFileName</key><string>star.png</string>
  <key>blendAdditive</key><true/>
  <key>gravity</key><dict><key>x</key><real>0</real><key>y</key><real>-9.8</real></dict>
</dict></plist>)";

}  // namespace

TEST(PropertyList, ReadsAnArrayOfDictionaries) {
    const auto entries = PropertyList::parseArrayOfDictionaries(kLanguageFile, "language.xml");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].at("id").asString(), "start");
    EXPECT_EQ(entries[0].at("info").asString(), "Start & play");
    EXPECT_EQ(entries[1].at("info").asString(), "关闭");
}

TEST(PropertyList, ReadsADictionaryWithNumbersBooleansAndNesting) {
    const engine::ValueMap d = PropertyList::parseDictionary(kParticleFile, "fire.plist");
    EXPECT_EQ(d.at("maxParticles").asInt(), 120);
    EXPECT_FLOAT_EQ(d.at("duration").asFloat(), -1.0f);
    EXPECT_FLOAT_EQ(d.at("angle").asFloat(), 90.5f);
    // Reading a real as an integer drops the fraction: 90.5 gives 90.
    EXPECT_EQ(d.at("angle").asInt(), 90);
    EXPECT_EQ(d.at("textureFileName").asString(), "star.png");
    EXPECT_TRUE(d.at("blendAdditive").asBool());
    EXPECT_FLOAT_EQ(d.at("gravity").asDictionary().at("y").asFloat(), -9.8f);
}

TEST(PropertyList, MalformedOrMismatchedTextGivesAnEmptyResultAndOneLogLine) {
    struct Case {
        const char* xml;
        bool wantArray;
    };
    const Case cases[] = {
        {"<plist><array><dict><key>id</key>", true},  // cut short
        {"not xml at all", true},
        {"", false},
        {"<plist></plist>", false},
        {kParticleFile, true},   // a dictionary where an array is wanted
        {kLanguageFile, false},  // and the other way round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // Created anew for each case, so the count below belongs to one parse alone.
        enginetest::LogCapture log;
        if (c.wantArray)
            EXPECT_TRUE(PropertyList::parseArrayOfDictionaries(c.xml, "bad.plist").empty());
        else
            EXPECT_TRUE(PropertyList::parseDictionary(c.xml, "bad.plist").empty());
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST(PropertyList, MissingFileGivesAnEmptyResultAndOneLogLine) {
    // An asset root or search path left by an earlier test could otherwise influence the lookup.
    engine::FileUtils::getInstance()->reset();
    enginetest::LogCapture log;
    EXPECT_TRUE(PropertyList::readArrayOfDictionaries("language/language_.xml").empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(PropertyList, ReadsAFileThroughTheSearchPaths) {
    testsupport::TempFolder assets;
    // The file lies under "common", but the read below leaves that folder out, so it is found only
    // through the added search path.
    assets.write("common/language/language_yingyu.xml", kLanguageFile);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->reset();
    files->setAssetRoot(assets.path());
    files->addSearchPath("common");
    EXPECT_EQ(PropertyList::readArrayOfDictionaries("language/language_yingyu.xml").size(), 2u);
    // The temporary folder goes away with this test, and the singleton must not keep pointing at
    // it.
    files->reset();
}

TEST(PropertyList, AFileOverItsLimitIsRefusedUnreadWithOneLogLine) {
    testsupport::TempFolder assets;
    const std::string path = assets.write("language/language_yingyu.xml", kLanguageFile);
    // The valid XML stays at the front and the file grows to one byte over the limit, so its size
    // is what gets it refused.
    std::filesystem::resize_file(path, engine::AssetLimits::kPropertyListBytes + 1);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->reset();
    files->setAssetRoot(assets.path());
    enginetest::LogCapture log;
    EXPECT_TRUE(PropertyList::readArrayOfDictionaries("language/language_yingyu.xml").empty());
    ASSERT_EQ(log.lines.size(), 1u);
    // A missing file or a parse error also logs one line; the wording proves that the size check
    // was the one that fired.
    EXPECT_NE(log.lines[0].find("larger than"), std::string::npos) << log.lines[0];
    files->reset();
}
