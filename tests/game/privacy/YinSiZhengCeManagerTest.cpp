#include "game/privacy/YinSiZhengCeManager.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* what;
    const char* html;
    const char* text;
};

TEST(YinSiZhengCeManager, DecodesParagraphsAndBreaksIntoPlainLines) {
    const DecodeCase cases[] = {
        {"paragraphs and a break", "<p>A</p><p>B<br/>C</p>", "A\nB\nC\n"},
        {"no break at all", "<div><b>Just</b> one</div>", "Just one\n"},
        {"entities become single spaces", "a&nbsp;b&amp;c", "a b c\n"},
        {"empty text still counts as text", "", "\n"},
        {"a tag never closed stays", "x < y</p>", "x < y\n"},
        {"other break forms do not break", "a<br>b<br />c", "abc\n"},
        {"an ampersand without a semicolon stays", "fish & chips", "fish & chips\n"},
        {"an empty paragraph is an empty line", "<p></p><p>Z</p>", "\nZ\n"},
    };
    for (const DecodeCase& c : cases) {
        YinSiZhengCeManager::resetInstance();
        YinSiZhengCeManager::getInstance()->decodeNeiRong(c.html);
        EXPECT_EQ(YinSiZhengCeManager::getInstance()->getYinSiNeiRong(), c.text) << c.what;
    }
    YinSiZhengCeManager::resetInstance();
}

TEST(YinSiZhengCeManager, SplitKeepsEmptyPiecesButNotAnEmptyRest) {
    using V = std::vector<std::string>;
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie("a</p></p>b</p>", "</p>"), (V{"a", "", "b"}));
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie("", "</p>"), (V{""}));
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie("</p>", "</p>"), (V{""}));
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie("abc", "</p>"), (V{"abc"}));
}

TEST(YinSiZhengCeManager, StripRemovesTagsBeforeEntities) {
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu("<a href=\"x\">link</a>&lt;"), "link ");
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu("&<b>;</b>"), " ");
}

}  // namespace
