// Long app names on every view that shows them (the app wall, the exit dialog, the guess-you-like
// pop-up and the home screen's add-more column), drawn with the real font: each name stays in
// its slot's room, no two names of a row touch, and the slots keep the whole names.
#include <string>
#include <vector>

#include "engine/render/TextLabel.h"
#include "engine/render/TextRasterizer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/promo/AddMoreView.h"
#include "game/promo/AppNameFit.h"
#include "game/promo/AppView.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/PromoSlot.h"
#include "game/promo/TuiChuView.h"
#include "tests/game/support/HeadlessScreenTest.h"

namespace {

// The places that show app names. The last two show a shortened form of the name, which changes
// what the test expects of the label.
enum class View { Wall, ExitDialog, GuessYouLike, AddMore };

struct Case {
    const char* name;
    View view;
    int length;  // characters of every app name
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// "App <n> " continued with words, some with two-byte letters, to `length` characters.
std::string longName(int n, int length) {
    // The two-byte letter makes bytes and characters differ, so a cut made by bytes would show up
    // as a broken character or a wrong count.
    const std::string words = "Cr\xC3\xA8me Deluxe Sprinkle Edition ";
    std::string out = "App " + std::to_string(n) + " ";
    // The beginning is plain ASCII, so its bytes can be counted as characters. A length below that
    // adds nothing and gives the beginning alone.
    int count = static_cast<int>(out.size());
    for (size_t i = 0; count < length; ++count) {
        size_t next = i + 1;
        // Moves past continuation bytes, so that a letter is copied whole: from index 2 of
        // "Cr\xC3\xA8me" next goes to 4 and both bytes are taken. The modulo lets the words start
        // over at their end.
        while ((static_cast<unsigned char>(words[next % words.size()]) & 0xC0) == 0x80)
            ++next;
        out += words.substr(i % words.size(), next - i);
        i = next % words.size();
    }
    return out;
}

size_t characters(const std::string& text) {
    size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// A label and the slot it belongs to. Both are plain pointers into the node tree, valid while the
// view is there; the label is null if no text label was found.
struct NameLabel {
    engine::TextLabel* label;
    engine::Node* slot;
};

// Fills the app lists by hand, opens one of the views and measures its labels in window pixels.
// fill() has to come before open(), because the views take their names from those lists.
class AppNameLabels : public HeadlessScreenTestOf<1080, 1920>,
                      public ::testing::WithParamInterface<Case> {
  protected:
    void fill(int length) {
        AppManager* m = AppManager::getInstance();
        for (auto* list : {&m->tuiChuList, &m->xinList, &m->huoBaoList}) {
            // Each list gets its own range of numbers, 100, 200 or 300 and the seven after it, so
            // no two apps have the same name.
            const int first = list == &m->tuiChuList ? 100 : list == &m->xinList ? 200 : 300;
            list->clear();
            for (int n = first; n < first + 8; ++n) {
                APP_TYPE a = app(n);
                a.app_name = longName(n, length);
                list->push_back(a);
            }
        }
        // Sets both flags of each list, as if the service had answered with apps, so no request is
        // needed to fill the lists.
        m->IsTuiChu = m->TuiChuAnswered = m->IsXin = m->XinAnswered = true;
        m->IsHuoBao = m->HuoBaoAnswered = true;
        m->setisFirst(false);
    }

    // Opens the view and gives back its filled slots with their name labels.
    std::vector<NameLabel> open(View view) {
        std::vector<NameLabel> out;
        auto add = [&](engine::Node* holder) {
            for (const auto& slot : holder->getChildren()) {
                // Hidden slots are left out, so their labels cannot take part in the checks of
                // width and overlap.
                if (slot->isVisible())
                    out.push_back({dynamic_cast<engine::TextLabel*>(slot->getChildByName("name")),
                                   slot.get()});
            }
        };
        switch (view) {
            case View::Wall: {
                AppView* wall = AppView::create();
                scene->addChild(wall);
                advance(3);
                engine::Node* gundong = wall->getUINode()->getChildByName("gundong");
                add(gundong->getChildByName("xin"));
                // The inner holder has the same name as the outer one: "gengduo" holds the pages,
                // and each page holds its slots in a "gengduo" of its own.
                for (const auto& page : gundong->getChildByName("gengduo")->getChildren())
                    add(page->getChildByName("gengduo"));
                break;
            }
            case View::ExitDialog: {
                TuiChuView* dialog = TuiChuView::create();
                scene->addChild(dialog);
                advance(2);
                add(dialog->getUINode()->getChildByName("gengduo"));
                break;
            }
            case View::GuessYouLike: {
                CaiNiXiHuanView* popUp = CaiNiXiHuanView::create();
                // The pop-up goes onto the shared UI layer and not into the scene like the other
                // views.
                VexoUiLayer::getInstance()->addChild(popUp);
                advance(2);
                add(popUp->getUINode()->getChildByName("bg")->getChildByName("kuang_root"));
                break;
            }
            case View::AddMore: {
                MoreGamesView* button = MoreGamesView::create();
                scene->addChild(button);
                advance(3);
                auto* addMore = dynamic_cast<AddMoreView*>(button->getUINode()
                                                               ->getChildByName("moregames")
                                                               ->getChildByName("addMoreView"));
                engine::Node* ui = addMore->getUINode();
                // Here the labels are not children of their slots. They lie under "name_root", and
                // the tag ties a label to its slot.
                for (const auto& slot : ui->getChildByName("root")->getChildren()) {
                    if (slot->isVisible())
                        out.push_back(
                            {dynamic_cast<engine::TextLabel*>(
                                 ui->getChildByName("name_root")->getChildByTag(slot->getTag())),
                             slot.get()});
                }
                break;
            }
        }
        return out;
    }

    // What the label's text covers across the window, in window pixels.
    static std::pair<float, float> span(engine::TextLabel* label) {
        // Measures with the label's present font size, which may have been reduced to fit, and
        // scales the result to the window. The text is taken as centred on the anchor point: a
        // width of 200 around 540 covers 440 to 640.
        const float scale = VexoScreenManager::getInstance()->getScreenNodeScaleX(label);
        const float width = engine::TextRasterizer::current()->measure(
                                label->getFontName(), label->getFontSize(), label->getString()) *
                            scale;
        const float centre = label->convertToWorldSpaceAR(engine::Vec2()).x;
        return {centre - width / 2, centre + width / 2};
    }
    // The room the label may fill, in window pixels.
    static float room(engine::TextLabel* label) {
        // Scaled by the same factor as the span, so the two can be compared directly.
        return label->getDimensions().width *
               VexoScreenManager::getInstance()->getScreenNodeScaleX(label);
    }
};

TEST_P(AppNameLabels, EveryNameStaysInItsSlotAndClearOfItsNeighbours) {
    fill(GetParam().length);
    const std::vector<NameLabel> labels = open(GetParam().view);
    // Without this, a view that showed no slots would pass, since the loops below would have
    // nothing to check.
    ASSERT_GE(labels.size(), 3u);
    const bool shortForm =
        GetParam().view == View::GuessYouLike || GetParam().view == View::AddMore;
    const std::string ellipsis = AppNameFit::kEllipsis;
    for (const NameLabel& l : labels) {
        ASSERT_NE(l.label, nullptr);
        // The slot keeps the whole name.
        const std::string& whole = l.slot->getName();
        // Only the first 30 bytes go into failure messages; a name may have 5000 characters.
        SCOPED_TRACE(whole.substr(0, 30));
        EXPECT_EQ(characters(whole), size_t(GetParam().length));
        ASSERT_GT(room(l.label), 0);
        const auto [left, right] = span(l.label);
        // One pixel is allowed for rounding in measuring and scaling.
        EXPECT_LE(right - left, room(l.label) + 1);
        EXPECT_GE(left, 0);
        EXPECT_LE(right, kWidth);
        EXPECT_GE(l.label->getFontSize(), 12);
        // What shows is the (short) name, or its beginning ended by an ellipsis; a short name
        // is always a cut one here.
        std::string shown = l.label->getString();
        const std::string source = shortForm ? PromoSlot::shortName(whole) : whole;
        // A whole name that fits is shown unchanged and needs no further check. A short form goes
        // on, because it must end with an ellipsis even when there is room for it.
        if (shown == source && !shortForm)
            continue;
        ASSERT_TRUE(shown.ends_with(ellipsis)) << shown;
        // The ellipsis is removed by its size in bytes, and what is left must be an exact
        // beginning of the source name.
        shown.resize(shown.size() - ellipsis.size());
        EXPECT_EQ(source.rfind(shown, 0), 0u) << shown;
        // Guards against a label that meets the width only by showing next to nothing of the name.
        EXPECT_GE(characters(shown), 10u) << shown;
    }
    // Names of one row stay apart.
    for (size_t i = 0; i < labels.size(); ++i) {
        // Starting after i compares each pair once and never a label with itself.
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const float yi = labels[i].label->convertToWorldSpaceAR(engine::Vec2()).y;
            const float yj = labels[j].label->convertToWorldSpaceAR(engine::Vec2()).y;
            // Labels more than a pixel apart in height are in different rows and may share the
            // same span across.
            if (std::abs(yi - yj) > 1)
                continue;
            const auto a = span(labels[i].label), b = span(labels[j].label);
            // The comparison is strict, so two names that merely touch already fail.
            EXPECT_TRUE(a.second < b.first || b.second < a.first)
                << labels[i].slot->getTag() << " and " << labels[j].slot->getTag();
        }
    }
}

// Each view runs with names of 24 characters, an ordinary long name, and of 5000, which cannot fit
// in any slot.
INSTANTIATE_TEST_SUITE_P(Views, AppNameLabels,
                         ::testing::Values(Case{"Wall24", View::Wall, 24},
                                           Case{"Wall5000", View::Wall, 5000},
                                           Case{"ExitDialog24", View::ExitDialog, 24},
                                           Case{"ExitDialog5000", View::ExitDialog, 5000},
                                           Case{"GuessYouLike24", View::GuessYouLike, 24},
                                           Case{"GuessYouLike5000", View::GuessYouLike, 5000},
                                           Case{"AddMore24", View::AddMore, 24},
                                           Case{"AddMore5000", View::AddMore, 5000}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

}  // namespace
