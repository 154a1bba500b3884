/*
 * Tables of inputs and expected answers pin down two static rules, language choice and link
 * filtering, with no browser running.
 */
#include <gtest/gtest.h>

#include "game/host/BrowserHostRules.h"

// The part before the hyphen or underscore decides, in either letter case: "pt_PT" gives 4 like
// "pt-BR". "in" is the older code for Indonesian, hence 7 like "id-ID". Empty or unmatched tags
// fall back to 2, the value of "en-US".
TEST(BrowserHostRules, TheBrowsersLanguageTagGivesTheGamesLanguage) {
    const struct {
        const char* tag;
        int language;
    } cases[] = {{"zh-CN", 1},  {"zh-Hant-TW", 1}, {"en-US", 2}, {"ar", 3},     {"pt-BR", 4},
                 {"es-419", 5}, {"vi-VN", 6},      {"id-ID", 7}, {"in", 7},     {"ru-RU", 8},
                 {"FR-fr", 9},  {"ko-KR", 10},     {"ja", 11},   {"th-TH", 12}, {"de-DE", 2},
                 {"", 2},       {"-", 2},          {"pt_PT", 4}, {"zz", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(BrowserHostRules::languageForTag(c.tag), c.language) << "\"" << c.tag << "\"";
}

// The scheme matches in either case, but something must follow the slashes, and a leading space is
// not trimmed away.
TEST(BrowserHostRules, OnlyHttpAndHttpsLinksAreOpened) {
    const struct {
        const char* link;
        bool web;
    } cases[] = {{"https://play.example/store?id=com.quorvel.a", true},
                 {"HTTP://example.org/", true},
                 {"http://", false},
                 {"https:", false},
                 {"javascript:alert(1)", false},
                 {"market://details?id=com.quorvel.a", false},
                 {"file:///etc/passwd", false},
                 {"data:text/html,hi", false},
                 {" https://example.org/", false},
                 {"", false}};
    // The quotes make an empty link or a leading space visible in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(BrowserHostRules::isWebLink(c.link), c.web) << "\"" << c.link << "\"";
}
