// Every word the game shows can be read when it matters, on the narrowest supported screen
// (1080 x 2340) with the generated pack: the bot plays two levels (free, then to an order) in the
// test's own process, and wherever a guide hand rests (its lap or slide sampled), on the home
// screen, on the achievement board and in the celebration, the scene dump is held to the rules of
// LayoutRules.h. The words drawn into pictures come from the generator's list beside the pack.
// With DONUT_SHOT_DIR set, a screenshot of every place checked is kept there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "app/donut/ScriptDriver.h"
#include "app/donut/autoplay/Autoplay.h"
#include "app/donut/autoplay/BotMoves.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "game/promo/AppManager.h"
#include "tests/app/layout/LayoutRules.h"
#include "tests/app/support/LevelRun.h"

namespace {

using layout::Box;
using layout::Screen;

// Only the height reaches the fixture, through windowHeight(); kWidth has to agree with the width
// the fixture opens with, because every dump is read against both numbers.
constexpr int kWidth = 1080, kHeight = 2340;

// The mean colour of what a picture of the pack draws (pixels weighted by their alpha), or
// nothing for a picture the pack does not hold.
bool meanColourOf(const std::string& name, std::array<double, 3>* out) {
    std::vector<uint8_t> png;
    engine::RefPtr<engine::Image> image(engine::Image::create());
    const std::string root = std::string(DONUT_ASSETS) + "/";
    // The name is tried at the root of the pack first, then under common/; `out` stays untouched
    // on each path that returns false.
    if (!(engine::AssetPaths::readFile(root + name, &png) ||
          engine::AssetPaths::readFile(root + "common/" + name, &png)) ||
        !image->initWithPngBytes(png.data(), png.size()))
        return false;
    double sum[3] = {0, 0, 0}, weight = 0;
    const uint8_t* p = image->getData();
    // Each pixel is four bytes with alpha last. Weighting by alpha keeps see-through pixels from
    // pulling the mean: a red of 255 at full alpha beside a red of 0 at alpha 51 gives 255 / 1.2 =
    // 212.5, not 127.5.
    for (size_t i = 0; i + 3 < image->getDataSize(); i += 4) {
        const double a = p[i + 3] / 255.0;
        for (size_t c = 0; c < 3; ++c)
            sum[c] += p[i + c] * a;
        weight += a;
    }
    // A wholly transparent picture has no mean colour, and the division below would be by zero.
    if (weight <= 0)
        return false;
    for (size_t c = 0; c < 3; ++c)
        (*out)[c] = sum[c] / weight;
    return true;
}

// The bot calls look() before each move. It dumps the scene, reads it into a Screen and, at a
// place not met before, hands it to check(), which gathers the broken rules in `faults`. The watch
// drives the same host as the bot, so it may run frames or tap between two moves, and look()
// reports that through its result. Each place is judged once, as recorded in seen_.
class LayoutWatch {
  public:
    LayoutWatch(donut::ScriptHost* host, const layout::WordTable* table)
        : driver_(host), table_(table) {
        driver_.setOutput([](const std::string&) {});
        if (const char* dir = std::getenv("DONUT_SHOT_DIR"))
            shots_ = dir;
    }

    // What the bot sees before each move; true when the watch ran frames or touched.
    bool look(const donut::BotState& s, bool ready) {
        if (s.loading)
            return false;
        const std::string screen = donut::BotMoves::screenName(s);
        engine::JsonDocument doc = dump();
        Screen now = layout::readScreen(doc.root(), *table_, kWidth, kHeight);
        // A look at the home screen before it is ready leaves "home" unmarked, so a later look
        // still checks it. There is no return here: guide hands on the same screen are handled in
        // the same look.
        if (ready && screen == "home" && !seen_.count("home")) {
            seen_.insert("home");
            check("home", now, {}, {});
            homeRules(now);
        }
        for (const layout::Drawn& hand : now.hands) {
            // Positions are rounded to cells of 40 px, so a hand that sways a little is not taken
            // for a new place: x = 520 and x = 530 both give 13, while 560 gives 14. The two steps
            // are in the key because the same spot can serve different instructions.
            const std::string key = screen + " step " + std::to_string(s.stationStep) + "/" +
                                    std::to_string(s.makeStep) + ", " + hand.name + " at " +
                                    std::to_string(std::lround(hand.ink.x / 40)) + "," +
                                    std::to_string(std::lround(hand.ink.y / 40));
            // A known hand is passed over so that a new one beside it still gets its turn. One new
            // hand is treated per look; another stays unmarked and is found by the next look.
            if (!seen_.insert(key).second)
                continue;
            ++hands;
            // `rest` holds the places where the hand stays long enough to hide something, `path`
            // all the places it was seen. They differ for a slide: its samples go into the path
            // alone, while those of a lap (circle_head) count as rest too.
            std::vector<Box> rest{hand.ink}, path{hand.ink};
            bool ran = false;
            if (hand.name != "click_head") {
                // A slide takes 1 s, a lap 0.8 s: the hand is seen along it.
                for (int i = 0; i < 10; ++i) {
                    // Ten samples six frames apart make 60 frames, enough for a whole slide or lap
                    // at 60 frames a second.
                    driver_.execute({"frames", "6"});
                    doc = dump();
                    for (const layout::Drawn& h :
                         layout::readScreen(doc.root(), *table_, kWidth, kHeight).hands) {
                        if (h.name == hand.name) {
                            path.push_back(h.ink);
                            if (hand.name == "circle_head")
                                rest.push_back(h.ink);
                        }
                    }
                }
                ran = true;
                // The frames have moved the scene, so it is read again. This replaces the list the
                // loop is walking, and `hand` must not be used from here on; key, rest and path
                // are copies, and the return below leaves the loop before it advances.
                now = layout::readScreen(doc.root(), *table_, kWidth, kHeight);
            }
            check(key, now, rest, path);
            if (!s.station.empty() && s.station != "MakeDuiBiView")
                expectInstruction(key, now);
            if (s.scene == 6)
                expectInstruction(key, now);
            return ran;
        }
        if (const engine::JsonValue open = findClass(doc.root(), "AchievementOpenView");
            open.exists() && !seen_.count("celebration")) {
            // Marked before the frames run, so the celebration is judged once, 40 frames after it
            // is first seen.
            seen_.insert("celebration");
            driver_.execute({"frames", "40"});
            check("the celebration", layout::readScreen(dump().root(), *table_, kWidth, kHeight),
                  {}, {});
            return true;
        }
        // Reached only when no new hand and no new celebration took this look, so opening the
        // board never cuts into a hand's samples.
        if (s.scene == 5 && s.makeStep == 2 && s.station.empty() && !seen_.count("board"))
            return openBoard(doc.root());
        return false;
    }

    std::vector<std::string> faults;
    // Holds the hand keys and the fixed names side by side. "board" means that opening was tried,
    // "board open" that it worked; the test asks for the second.
    std::set<std::string> seen_;
    int hands = 0;

  private:
    engine::JsonDocument dump() {
        return engine::JsonDocument::parse(driver_.execute({"dump", "-"}).json);
    }

    // Depth first, a node before its children. A hidden node does not match, but its children are
    // still searched. With no match the result is a value whose exists() is false.
    static engine::JsonValue findClass(const engine::JsonValue& n, const std::string& cls) {
        if (n["class"].asString() == cls && n["visible"].asBool())
            return n;
        for (size_t i = 0; i < n["children"].size(); ++i) {
            if (engine::JsonValue found = findClass(n["children"][i], cls); found.exists())
                return found;
        }
        return {};
    }
    static engine::JsonValue findName(const engine::JsonValue& n, const std::string& name) {
        if (n["name"].asString() == name && n["visible"].asBool())
            return n;
        for (size_t i = 0; i < n["children"].size(); ++i) {
            if (engine::JsonValue found = findName(n["children"][i], name); found.exists())
                return found;
        }
        return {};
    }
    // Taps the middle of the node's box: x = 100 and w = 60 give 130.0. A node that was not found
    // gives false without a tap.
    bool tapOn(const engine::JsonValue& n) {
        if (!n.exists())
            return false;
        char at[64];
        std::snprintf(at, sizeof at, "%.1f,%.1f", n["x"].asDouble() + n["w"].asDouble() / 2,
                      n["y"].asDouble() + n["h"].asDouble() / 2);
        return driver_.execute({"tap", at}).ok;
    }

    // The achievement board, opened from its title on the machine and closed again.
    bool openBoard(const engine::JsonValue& root) {
        // Marked before the attempt, so a title that cannot be tapped is reported once and not
        // tried at every later look.
        seen_.insert("board");
        const engine::JsonValue title = findClass(root, "AchievementTitleView");
        if (!tapOn(findName(title, "bg"))) {
            faults.push_back("the achievement title has no \"bg\" to open the board with");
            return false;
        }
        driver_.execute({"wait", "0.8"});
        engine::JsonDocument doc = dump();
        const engine::JsonValue board = findClass(doc.root(), "AchievementView");
        if (!board.exists()) {
            faults.push_back("the achievement board did not open");
            // Still true: the tap and the wait have already changed the game under the bot.
            return true;
        }
        seen_.insert("board open");
        check("the achievement board", layout::readScreen(doc.root(), *table_, kWidth, kHeight), {},
              {});
        tapOn(findName(board, "close"));
        driver_.execute({"wait", "0.8"});
        return true;
    }

    // Fills a cache shared by all screens, so a picture is decoded once. One without a mean colour
    // is stored as -1, -1, -1, which saves reading it again. After the call each picture of `s`
    // has an entry, and homeRules() relies on that for its at().
    const std::map<std::string, std::array<double, 3>>& colours(const Screen& s) {
        for (const layout::Drawn& d : s.pictures) {
            if (!colours_.count(d.picture)) {
                std::array<double, 3> c{};
                if (meanColourOf(d.picture, &c))
                    colours_[d.picture] = c;
                else
                    colours_[d.picture] = {-1, -1, -1};
            }
        }
        return colours_;
    }

    void check(const std::string& where, const Screen& s, const std::vector<Box>& rest,
               const std::vector<Box>& path) {
        ++checks_;
        std::vector<std::string> found = layout::wordFaults(s, colours(s));
        for (const std::string& f : layout::pictureFaults(s))
            found.push_back(f);
        for (const std::string& f : layout::handFaults(s, rest, path))
            found.push_back(f);
        for (const std::string& f : found) {
            // The fault's text is compared without its place, so one that shows at twenty hands is
            // listed once, under the first.
            if (reported_.insert(f).second)
                faults.push_back(where + ": " + f);
        }
        if (!shots_.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "%02d-", checks_);
            std::string file = name + where;
            // A hand's key holds a slash, which would name a folder. As the seventh check, "dough
            // step 1/0, click_head at 13,40" becomes "07-dough_step_1_0__click_head_at_13_40".
            for (char& c : file) {
                if (c == ' ' || c == ',' || c == '/')
                    c = '_';
            }
            driver_.execute({"shot", shots_ + "/" + file + ".png"});
        }
    }

    void expectInstruction(const std::string& where, const Screen& s) {
        for (const layout::Word& w : s.words) {
            if (w.name == "tishi" && s.inPlay(w))
                return;
        }
        // Reported once a screen, not once a hand: the text before the first space of `where` is
        // the screen's name.
        if (reported_.insert("no instruction " + where.substr(0, where.find(' '))).second)
            faults.push_back(where + ": no one-line instruction (\"tishi\") on the screen");
    }

    // The home screen's buttons: each says what it does in a word, none looks grey (switched
    // off), and start and rate keep a thumb's room from every other button.
    void homeRules(const Screen& s) {
        const std::set<std::string> targets{"start", "common",    "anzhuang",
                                            "kefu",  "moregames", "anniu"};
        std::vector<const layout::Drawn*> buttons;
        // The list points into s.pictures, so it is good only while `s` lives.
        for (const layout::Drawn& d : s.pictures) {
            if (targets.count(d.name) && s.inPlay(d))
                buttons.push_back(&d);
        }
        int gets = 0;
        for (const layout::Drawn* b : buttons) {
            gets += b->name == "anzhuang";
            const auto info = table_->find(b->picture);
            if (info == table_->end() || info->second.words.empty())
                faults.push_back("home: the button " + b->where + " (" + b->picture +
                                 ") carries no word");
            const std::array<double, 3>& c = colours(s).at(b->picture);
            const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
            // The spread of the channels against the brightest: (200, 180, 170) gives 30 / 200 =
            // 0.15 and is grey, (200, 160, 120) gives 0.4 and is not. The test on `hi` avoids a
            // division by zero and passes over pictures stored as -1.
            if (hi > 0 && (hi - lo) / hi < 0.25)
                faults.push_back("home: the button " + b->where + " (" + b->picture +
                                 ") is grey, as if switched off");
            if (b->name != "start" && b->name != "common")
                continue;
            for (const layout::Drawn* other : buttons) {
                // 5% of the width is 54 px. Start and common lying too near each other are
                // reported twice, once from each side.
                if (other != b && layout::gap(b->ink, other->ink) < 0.05 * kWidth)
                    faults.push_back("home: " + other->where + " lies " +
                                     std::to_string(int(layout::gap(b->ink, other->ink))) +
                                     " px from " + b->where);
            }
        }
        if (gets < 3)
            faults.push_back("home: " + std::to_string(gets) +
                             " install buttons of promoted apps seen, 3 expected");
    }

    donut::ScriptDriver driver_;
    const layout::WordTable* table_;
    std::map<std::string, std::array<double, 3>> colours_;
    // Texts already reported, from check() and expectInstruction() alike.
    std::set<std::string> reported_;
    std::string shots_;
    int checks_ = 0;
};

class LayoutProgram : public levelrun::LevelRunTest {
  protected:
    int windowHeight() const override { return kHeight; }
};

// Promoted apps as if their lists had come, so that the home screen shows its add-more column.
void promoteApps() {
    AppManager* m = AppManager::getInstance();
    for (auto* list : {&m->xinList, &m->huoBaoList}) {
        list->clear();
        for (int n = 1; n <= 6; ++n) {
            APP_TYPE a;
            a.app_id = n;
            a.app_name = "Donut Game " + std::to_string(n);
            a.app_link = "https://store.example/details?id=com.example.app" + std::to_string(n);
            a.picture = engine::Image::create(16, 16);
            list->push_back(a);
        }
    }
    // Both lists are marked as present and answered, to match the entries put in above.
    m->IsXin = m->XinAnswered = m->IsHuoBao = m->HuoBaoAnswered = true;
}

TEST_F(LayoutProgram, EveryWordCanBeReadWhereTheGuideHandsRest) {
    layout::WordTable table;
    std::string error;
    ASSERT_TRUE(layout::readWordTable(std::string(DONUT_ASSETS) + "-words.json", &table, &error))
        << error;
    start(5);
    promoteApps();
    // The option below captures the watch by reference, and the watch keeps a pointer to the
    // table, so both are declared before the bot and outlive its run.
    LayoutWatch watch(&host_, &table);
    donut::AutoplayOptions options;
    options.levels = 2;  // free, then to an order
    options.seed = 5;
    options.mistakes = 0.5;
    options.watch = [&watch](const donut::BotState& s, bool ready) { return watch.look(s, ready); };
    donut::Autoplay bot(&host_, options, [](const std::string&) {});
    ASSERT_EQ(bot.run(), 0) << bot.error();

    std::string all;
    for (const std::string& f : watch.faults)
        all += "\n  " + f;
    EXPECT_TRUE(watch.faults.empty()) << watch.faults.size() << " faults:" << all;
    // The places that must have been looked at.
    EXPECT_GE(watch.hands, 20);
    // An empty fault list proves nothing if the watch looked nowhere, hence the least number of
    // hands and these named places.
    for (const char* place : {"home", "board open", "celebration"})
        EXPECT_TRUE(watch.seen_.count(place)) << place << " was not checked";
}

}  // namespace
