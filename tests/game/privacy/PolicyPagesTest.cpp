// The policy viewer with a text of any length: its pages, and a 10,000-word policy from the
// local web service drawn on a headless window.
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/widget/ScrollView.h"
#include "game/host/VexoSDKManager.h"
#include "game/privacy/YinSiZhengCeKuangView.h"
#include "game/privacy/YinSiZhengCeManager.h"
#include "game/promo/VexoWebService.h"
#include "tests/engine/LogCapture.h"
#include "tests/game/support/HeadlessScreenTest.h"
#include "tests/tools/service/RunningService.h"

namespace {

using Pages = std::vector<std::string>;

// The splitter is tried on short texts first, then the viewer gets a policy too long for one
// picture. That text goes from the local service into YinSiZhengCeManager, and the viewer cuts it
// into labels stacked in a scroll view, of which just those near the visible part are filled.
// join() puts back the line end that a cut between two lines takes away, so it restores a text cut
// at line ends, but not one cut at spaces or inside a word.
std::string join(const Pages& pages) {
    std::string out;
    for (size_t i = 0; i < pages.size(); ++i)
        out += (i ? "\n" : "") + pages[i];
    return out;
}

TEST(PolicyPages, TextIsCutAtLineEndsThenSpacesThenCharacters) {
    // A page ends at whichever limit comes first, bytes or lines, and the line end or space at the
    // cut is dropped. With 5 bytes, "aa\nbb" fills a page exactly and "cc\n" starts the next. The
    // accented letter takes two bytes, so a 3-byte page holds one of them and never half of the
    // second. Four empty lines at two a page give "\n" and then "\n\n", as the text's last line
    // end is kept.
    const struct {
        const char* what;
        std::string text;
        size_t bytes, lines;
        Pages pages;
    } cases[] = {
        {"fits", "A\nB\nC\n", 100, 10, {"A\nB\nC\n"}},
        {"by lines", "A\nB\nC\n", 100, 2, {"A\nB", "C\n"}},
        {"by bytes", "aa\nbb\ncc\n", 5, 10, {"aa\nbb", "cc\n"}},
        {"a long line at its spaces", "one two three\n", 8, 10, {"one two", "three\n"}},
        {"no space: between characters", "abcdefgh", 3, 10, {"abc", "def", "gh"}},
        {"never inside a character",
         "\xC3\xA9\xC3\xA9\xC3\xA9",
         3,
         10,
         {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"}},
        {"empty lines count", "\n\n\n\n", 100, 2, {"\n", "\n\n"}},
        {"nothing", "", 10, 10, {}},
        {"the last line without its line end", "x\ny", 1, 10, {"x", "y"}},
    };
    for (const auto& c : cases) {
        const Pages pages = YinSiZhengCeKuangView::splitPages(c.text, c.bytes, c.lines);
        EXPECT_EQ(pages, c.pages) << c.what;
        for (const std::string& page : pages)
            EXPECT_LE(page.size(), c.bytes + 1) << c.what;  // + the text's last line end
    }
    // With 3 bytes a page "A\nB" fills the first one; the line end lost at the cut comes back in
    // join(), so no text has gone missing.
    EXPECT_EQ(join(YinSiZhengCeKuangView::splitPages("A\nB\nC\nD\n", 3, 10)), "A\nB\nC\nD\n");
}

class LongPolicyTest : public HeadlessScreenTest {
  protected:
    // Looks among the running scene's direct children and gives null while no viewer is open.
    YinSiZhengCeKuangView* viewer() {
        for (const auto& c : director->getRunningScene()->getChildren()) {
            if (auto* v = dynamic_cast<YinSiZhengCeKuangView*>(c.get()))
                return v;
        }
        return nullptr;
    }
    // The ink of the text in the band y0..y1 (rows from the top), on the page's ground.
    int inkIn(int y0, int y1) { return standingOut(0, y0, kWidth, y1, 5, (y0 + y1) / 2); }
};

TEST_F(LongPolicyTest, TenThousandWordsFromTheServiceShowOnPagesThatCanAllBeDrawn) {
    service::ServiceOptions options;
    options.policyWords = 10000;
    service::RunningService service(options);
    VexoWebService::setBaseUrl(service.base());
    YinSiZhengCeManager* policy = YinSiZhengCeManager::getInstance();
    policy->addYinSiHttp();
    // The answer arrives while frames run, so the test keeps running them until the text is there
    // or the time is up.
    ASSERT_TRUE(runUntil([&] { return !policy->getYinSiNeiRong().empty(); }, 10));
    const std::string text = policy->getYinSiNeiRong();

    // Starts after the download, so that any line caught comes from building or drawing the
    // viewer.
    enginetest::LogCapture log;
    VexoSDKManager::onYinSiZhengCe();
    ASSERT_NE(viewer(), nullptr);
    frame();
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();  // no label cut short or left blank
    const std::vector<engine::TextLabel*> pages = viewer()->getPages();
    ASSERT_GT(pages.size(), 10u);
    float total = 0;
    for (engine::TextLabel* page : pages) {
        EXPECT_LE(page->getContentSize().height, YinSiZhengCeKuangView::kMaxPageHeight);
        total += page->getContentSize().height;
    }
    // More than four times the largest side an image may have: a single label could not have been
    // drawn.
    EXPECT_GT(total, float(engine::Image::kMaxDimension) * 4) << "a long text indeed";
    // Stacked without gaps or overlaps, top first.
    for (size_t i = 1; i < pages.size(); ++i) {
        // y grows upwards, so the lower edge of one page must meet the upper edge of the next.
        const engine::Rect above = pages[i - 1]->getBoundingBox();
        const engine::Rect below = pages[i]->getBoundingBox();
        EXPECT_NEAR(above.getMinY(), below.getMaxY(), 0.01f) << i;
    }
    EXPECT_GT(inkIn(kHeight / 4, kHeight * 3 / 4), 500) << "a blank page";
    // A page outside the view has an empty string but keeps its height, which is why the sizes
    // above add up for all pages.
    int drawn = 0;
    for (engine::TextLabel* page : pages)
        drawn += page->getString().empty() ? 0 : 1;
    EXPECT_LE(drawn, 4) << "only the pages near the view hold pictures";

    // Scrolled to the end, the last page shows.
    auto* scroll = dynamic_cast<engine::ScrollView*>(viewer()->getChildByName("scroll_view"));
    ASSERT_NE(scroll, nullptr);
    // Jumps there without animation, so one frame is enough to refill the pages.
    scroll->setContentOffset(scroll->maxContainerOffset(), false);
    frame();
    EXPECT_FALSE(pages.back()->getString().empty());
    // The first page has been emptied again: filling follows the view in both directions and does
    // not pile up.
    EXPECT_TRUE(pages.front()->getString().empty());
    EXPECT_GT(inkIn(kHeight / 8, kHeight / 2), 100);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
