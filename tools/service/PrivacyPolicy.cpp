/*
 * Supplies the policy as HTML, either the fixed text or a generated one of a chosen length, and
 * wraps it in the JSON answer. The HTML goes in as a plain string and the JSON library escapes it,
 * so callers must not escape quotes or backslashes for JSON themselves.
 */
#include "tools/service/PrivacyPolicy.h"

#include <nlohmann/json.hpp>

namespace service {

const std::string& PrivacyPolicy::html() {
    static const std::string text =
        "<p><b>Glimbake Donuts &ndash; Privacy Policy</b><br/>Quorvel Studio &amp; friends, "
        "last updated on the day the fryer was first switched on.</p>"
        "<p>Glimbake Donuts is a game about kneading, frying and glazing donuts. We wrote this "
        "page so that you know what the game keeps and what it never asks for.</p>"
        "<p><b>What stays on your device</b><br/>Your progress on the achievement ladder, the "
        "language you chose, and whether you accepted this policy or answered the rating "
        "prompt. These few values never leave your device.</p>"
        "<p><b>What the game fetches</b><br/>This text and the list of our other games, with "
        "their icons. To fetch them the game sends an ordinary web request; it sends no "
        "name, no contacts and no account of any kind.</p>"
        "<p><b>Screenshots</b><br/>When you save or share a picture of your donut box, the "
        "picture is written where you tell the game to, and nowhere else.</p>"
        "<p><b>Children</b><br/>The game is made for players of every age. We do not knowingly "
        "collect anything about anybody &lt;13&gt; or older.</p>"
        "<p><b>Questions</b><br/>Write to the &quot;customer service&quot; address shown in the "
        "game.&nbsp;We read every letter, usually with a donut in hand.</p>";
    return text;
}

std::string PrivacyPolicy::longHtml(int words) {
    static const char* const kWords[] = {
        "donut",  "glaze", "fryer",  "ring",    "sugar",  "dough",  "sprinkles", "the",
        "player", "keeps", "never",  "shares",  "device", "policy", "and",       "of",
        "game",   "text",  "values", "picture", "studio", "box",    "ribbon",    "a"};
    std::string out = "<p>";
    // With 250 words, new paragraphs open before words 100 and 200 (counted from 0) and line
    // breaks fall before 50 and 150. A count of 0 or less gives an empty paragraph.
    for (int i = 0; i < words; ++i) {
        if (i > 0) {
            // This test has to come first: every multiple of 100 is also one of 50 and would
            // otherwise get a line break.
            if (i % 100 == 0)
                out += "</p><p>";
            else if (i % 50 == 0)
                out += "<br/>";
            else if (i % 37 == 0)
                out += " &amp; ";
            else
                out += ' ';
        }
        // The step of 7 shares no factor with the 24 words, so each run of 24 uses every word
        // once, and i / 24 shifts the next run by one. Positions 0, 1 and 2 give "donut", "the"
        // and "and"; position 24 gives "glaze".
        out += kWords[(i * 7 + i / 24) % (sizeof kWords / sizeof kWords[0])];
    }
    out += "</p>";
    return out;
}

std::string PrivacyPolicy::answerJson() {
    return answerJson(html());
}

std::string PrivacyPolicy::answerJson(const std::string& content) {
    const nlohmann::json answer = {
        {"code", 0}, {"msg", "success"}, {"data", {{"p_content", content}}}};
    return answer.dump();
}

}  // namespace service
