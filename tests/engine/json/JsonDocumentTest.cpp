/*
 * Parses literal texts and checks what can be read from the result, for valid, malformed and
 * mistyped input. Control runs from JsonDocument::parse to ok() and error(), then from root() down
 * through operator[] to the typed readers. A failed lookup gives a value that can itself be
 * indexed and read, so a chain needs no checks between its steps. Each test builds its own
 * document and shares no state with the others.
 */
#include <gtest/gtest.h>

#include "engine/json/JsonDocument.h"

using engine::JsonDocument;

TEST(JsonDocument, ReadsTheMembersOfAWebAnswer) {
    const JsonDocument doc = JsonDocument::parse(
        R"({"data": {"apps": [{"app_id": 7, "app_name": "Sprinkle", "is_recommend": 1}]}})");
    ASSERT_TRUE(doc.ok());
    const engine::JsonValue apps = doc.root()["data"]["apps"];
    ASSERT_TRUE(apps.isArray());
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0]["app_id"].asInt(), 7);
    EXPECT_EQ(apps[0]["app_name"].asString(), "Sprinkle");
    EXPECT_EQ(apps[0]["is_recommend"].asInt(), 1);
}

TEST(JsonDocument, MalformedTextGivesAnErrorAndANullRootWithoutThrowing) {
    // In order: no text, an unclosed object, a member without a value, a trailing comma, a cut-off
    // literal, text after the document, bytes that are not UTF-8, and a number too large for a
    // double.
    const char* cases[] = {"",
                           "{",
                           "{\"a\": }",
                           "[1, 2,]",
                           "nul",
                           "{\"a\": 1} trailing",
                           "\"\xff\xfe\"",
                           "{\"a\": 1e99999}"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Declared before the parse so that the assignment can sit inside EXPECT_NO_THROW and the
        // result can still be checked after it.
        JsonDocument doc;
        EXPECT_NO_THROW(doc = JsonDocument::parse(text));
        EXPECT_FALSE(doc.ok());
        EXPECT_FALSE(doc.error().empty());
        EXPECT_TRUE(doc.root().isNull());
        EXPECT_EQ(doc.root()["data"]["apps"].size(), 0u);
    }
}

TEST(JsonDocument, TextWithANulByteIsRefusedWhateverFollows) {
    // The lengths are given because a std::string built from a bare literal ends at its first NUL.
    // In the first case 8 characters of JSON, the NUL and 7 letters make 16.
    const std::string cases[] = {std::string("{\"a\": 1}\0garbage", 16),
                                 std::string("{\"a\": 1}\0", 9), std::string("\0{}", 3),
                                 std::string("[\"a\0b\"]", 7)};
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        const JsonDocument doc = JsonDocument::parse(text);
        EXPECT_FALSE(doc.ok());
        EXPECT_NE(doc.error().find("NUL byte"), std::string::npos) << doc.error();
        EXPECT_TRUE(doc.root().isNull());
    }
    EXPECT_TRUE(JsonDocument::parse("[\"a\\u0000b\"]").ok());  // an escaped NUL is text
}

TEST(JsonDocument, DeeplyNestedTextDoesNotCrash) {
    // A parser or destructor that recursed once per level could exhaust the stack at 100000
    // levels.
    const std::string text = std::string(100000, '[') + std::string(100000, ']');
    const JsonDocument doc = JsonDocument::parse(text);
    EXPECT_TRUE(doc.ok());
    EXPECT_TRUE(doc.root().isArray());
}

TEST(JsonValue, WrongTypesAndMissingMembersGiveTheFallback) {
    const JsonDocument doc =
        JsonDocument::parse(R"({"n": "12", "s": 5, "b": 1, "big": 1e20, "f": 2.75, "neg": -3})");
    const engine::JsonValue root = doc.root();
    EXPECT_EQ(root["n"].asInt(-1), -1);  // a string is no number
    EXPECT_EQ(root["s"].asString("x"), "x");
    EXPECT_TRUE(root["b"].asBool(true));  // a number is no boolean: the fallback
    EXPECT_FALSE(root["b"].asBool(false));
    EXPECT_EQ(root["big"].asInt(-1), -1);  // out of range
    EXPECT_EQ(root["f"].asInt(), 2);
    EXPECT_EQ(root["neg"].asInt(), -3);
    EXPECT_FALSE(root["missing"].exists());
    EXPECT_EQ(root["missing"]["deeper"][3].asInt(9), 9);
    // The index is spelled size_t{0} because a plain 0 is also a null pointer constant and could
    // match a string key.
    EXPECT_EQ(root[size_t{0}].asInt(4), 4);  // an object is no array
}

TEST(JsonValue, IntegerMeansANumberWithoutFraction) {
    // The value decides, not the spelling: 3.0 counts as an integer, while the string "3" and true
    // do not.
    const JsonDocument doc = JsonDocument::parse(R"([3, 3.0, 3.5, "3", true])");
    const engine::JsonValue a = doc.root();
    EXPECT_TRUE(a[size_t{0}].isInteger());
    EXPECT_TRUE(a[1].isInteger());
    EXPECT_FALSE(a[2].isInteger());
    EXPECT_FALSE(a[3].isInteger());
    EXPECT_FALSE(a[4].isInteger());
}
