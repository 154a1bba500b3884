/*
 * Feeds small pieces of markup to the policy text decoder and compares the plain text that comes
 * out, down to the last line end. The first test goes through the singleton, where decodeNeiRong
 * leaves a text that getYinSiNeiRong then reads, so the instance is reset around the cases. The
 * other tests call static helpers, which cut a text at a separator or strip tags and decode
 * character references, and need no instance.
 */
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
        {"entities become their characters", "a&nbsp;b&amp;c", "a\u00A0b&c\n"},
        {"empty text still counts as text", "", "\n"},
        {"a tag never closed stays", "x < y</p>", "x < y\n"},
        {"other break forms do not break", "a<br>b<br />c", "abc\n"},
        {"an ampersand without a semicolon stays", "fish & chips", "fish & chips\n"},
        {"an empty paragraph is an empty line", "<p></p><p>Z</p>", "\nZ\n"},
    };
    for (const DecodeCase& c : cases) {
        // A fresh instance for each case, so a text kept from the case before cannot make this one
        // pass.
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
    // The piece before the separator is kept though it is empty, while the empty rest after it is
    // dropped: one piece, not two.
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie("</p>", "</p>"), (V{""}));
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie("abc", "</p>"), (V{"abc"}));
}

TEST(YinSiZhengCeManager, StripRemovesTagsBeforeEntities) {
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu("<a href=\"x\">link</a>&lt;"), "link<");
    // With both tags gone, "&;" is left: a reference without a name, which becomes one space.
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu("&<b>;</b>"), " ");
    EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu("&lt;b&gt;bold&lt;/b&gt;"), "<b>bold</b>")
        << "a decoded '<' is text, not a tag";
}

TEST(YinSiZhengCeManager, CharacterReferencesBecomeTheirCharacters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Fish &amp; chips", "Fish & chips"},
        {"&lt;13&gt;", "<13>"},
        {"&quot;hi&quot; &apos;x&apos;", "\"hi\" 'x'"},
        {"caf&eacute; &Uuml;ber na&iuml;ve &szlig; &yuml; &copy; &nbsp;",
         "café Über naïve ß ÿ © \u00A0"},
        {"a&ndash;b&mdash;c&hellip; &lsquo;q&rsquo; &ldquo;d&rdquo; &euro;5 &trade;",
         "a–b—c… ‘q’ “d” €5 ™"},
        {"&#233; &#xE9; &#XE9; &#128169; &#x1F369;", "é é é 💩 🍩"},
        {"&amp;lt; stays one step", "&lt; stays one step"},
        {"&AMP; is not &amp;", "  is not &"},
        {"no semicolon & here", "no semicolon & here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu(c.in), c.out) << c.in;
    // Not a character: one space, as before.
    for (const char* bad : {"&bogus;", "&#;", "&#x;", "&#12a;", "&#0;", "&#x7;", "&#127;", "&#x9F;",
                            "&#xD800;", "&#x110000;", "&#99999999999;"}) {
        // The brackets show that exactly one space stands in for the whole reference and that its
        // neighbours survive.
        EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu(std::string("[") + bad + "]"), "[ ]") << bad;
    }
}

}  // namespace
