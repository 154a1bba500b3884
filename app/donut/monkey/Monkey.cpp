/*
 * Tests the game with random input in bursts, while the bot's play carries it from screen to
 * screen. The loop in run() picks the least covered place, approaches it, fires a burst and
 * returns to the model selection, until the allowed events are used up. Moves and events are
 * chosen from look(), a fresh snapshot of the state and the scene's nodes. A problem goes through
 * fail(), which keeps the error text and hands false up to run(). The event and miss counts
 * gathered on the way steer the next choice of place.
 */
#include "app/donut/monkey/Monkey.h"

#include <algorithm>
#include <set>

#include "app/donut/JsonWriter.h"
#include "app/donut/autoplay/BotMoves.h"
#include "app/donut/autoplay/BotPlanner.h"
#include "app/donut/monkey/MonkeyChecks.h"
#include "app/donut/monkey/MonkeyChooser.h"
#include "app/donut/monkey/MonkeyPlace.h"
#include "app/donut/monkey/MonkeyScreen.h"
#include "app/donut/monkey/RunningScene.h"
#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/json/JsonDocument.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"

namespace donut {

namespace {

using engine::Director;
using engine::InputEvent;

// A tap on the bar's map button gets this long to change the screen before the next one.
constexpr double kMapSeconds = 2;
// How many of the last events a failure lists.
constexpr size_t kRecent = 12;
// The screens of a first start after the consent dialog, each visited once at the start of a run.
constexpr const char* kFirstStart[] = {"logo"};

// Whether a finger going down at (x, y) would end the app: no monkey finger does.
bool quitsAt(float x, float y) {
    // The match is by position alone, without a look at visibility, so a hidden quit button blocks
    // the finger too.
    const RunningScene scene;
    for (const char* path : MonkeyScreen::kQuitButtons) {
        for (const BotNode& button : scene.find(path)) {
            if (button.contains(x, y))
                return true;
        }
    }
    return false;
}

bool isTouch(const InputEvent& e) {
    return e.type != InputEvent::Type::KeyDown && e.type != InputEvent::Type::KeyUp;
}

}  // namespace

// Two generators start from the one seed, so draws made for the bot's plans do not shift the
// sequence the monkey's events are drawn from.
Monkey::Monkey(ScriptHost* host, MonkeyOptions options)
    : host_(host), driver_(host), options_(options), dice_(options.seed), botDice_(options.seed) {
    // The driver's output is dropped, since the replies needed here come back from execute().
    driver_.setOutput([](const std::string&) {});
}

// Reads the state through the same command a script would use, then adds the scene's nodes. It
// also moves time_ on, from which home() and approach() count their deadlines.
Monkey::Look Monkey::look() {
    Look l;
    const ScriptReply reply = driver_.execute({"state", "-"});
    l.state = BotState::fromJson(engine::JsonDocument::parse(reply.json).root());
    l.all = RunningScene::everyNode(&l.classes);
    // Set from the classes in the scene, replacing what the state said, and before the place is
    // worked out, which takes the state as input.
    l.state.loading =
        std::find(l.classes.begin(), l.classes.end(), "LoadingView") != l.classes.end();
    l.place = MonkeyPlace::of(l.state, l.classes);
    time_ = l.state.time;
    return l;
}

// Clearing the visit as well makes the first station of the new level get a plan even when its key
// equals the last one of the level before.
void Monkey::newLevel() {
    plan_ = BotPlan();
    plan_.model = model_;
    visit_.clear();
}

// Brings the plan up to date with the look and asks the bot for its move. It must see every change
// of step, because the settled time handed to the bot counts from the first look that showed the
// current step.
BotDecision Monkey::botDecision(const Look& l) {
    const BotState& s = l.state;
    if (s.stepKey() != stepKey_) {
        stepKey_ = s.stepKey();
        stepSince_ = s.time;
    }
    RunningScene scene;
    // At the model selection the plan is renewed on each call, so a level starts with the model_
    // set last.
    if (s.scene == 4)
        newLevel();
    // A station is planned once a visit, keyed like "5/1/MakeMoJuView" for scene 5, donut 1.
    // Planning again at each look would draw new choices in the middle of the station.
    if (!s.station.empty()) {
        const std::string visit =
            std::to_string(s.scene) + "/" + std::to_string(s.donut) + "/" + s.station;
        if (visit != visit_) {
            visit_ = visit;
            BotPlanner::planStation(BotView{s, scene, 0, plan_}, 0, botDice_);
        }
    }
    // Planned only on the look that enters scene 6; leaving the scene clears the flag, so the next
    // packing gets a plan of its own.
    if (s.scene == 6 && !packPlanned_)
        BotPlanner::planPacking(plan_, botDice_);
    packPlanned_ = s.scene == 6;
    return BotMoves::next(BotView{s, scene, s.time - stepSince_, plan_});
}

// A pop-up or dialog on top (the consent dialog aside, which the bot answers) closed by its
// topmost visible close button; false when there is none.
bool Monkey::closing(const Look& l, BotDecision* out) {
    // A place named like the plain screen means that nothing lies on top of it.
    if (l.place == BotMoves::screenName(l.state) || l.place == "consent")
        return false;
    const BotNode* topmost = nullptr;
    // No break on a match: the last visible one in the node order is kept.
    for (const BotNode& n : l.all) {
        if (n.visible && MonkeyScreen::closes(MonkeyScreen::nameOf(n.path)))
            topmost = &n;
    }
    if (!topmost)
        return false;
    *out = BotDecision::doing(BotMove::tap(*topmost, topmost->path, 0.6), l.place);
    return true;
}

// The bot's play, steered towards `target` where it would not get there by itself: the home
// screen through the bar's home button, the rating prompt by entering the model selection again.
BotDecision Monkey::towards(const Look& l, const std::string& target) {
    const BotState& s = l.state;
    if (BotDecision d; closing(l, &d))
        return d;
    RunningScene scene;
    const bool bar = (s.scene == 5 || s.scene == 6) && !s.loading;
    // With the bar folded the home button is not visible, so this look unfolds it and a later one
    // taps it.
    if (target == "home" && bar) {
        if (scene.isVisible("**/mainbtn_home"))
            return BotDecision::tapOn(scene, "**/mainbtn_home", "the bar, home", 0.5);
        return BotDecision::tapOn(scene, "**/mainbtn_set_on", "the bar, unfolding", 0.5);
    }
    // Between two map taps the bot plays on. homeward() shares lastMapTap_, so the two never tap
    // the map button in quick succession.
    if (target == "rating" && bar && s.time - lastMapTap_ > kMapSeconds) {
        lastMapTap_ = s.time;
        return BotDecision::tapOn(scene, "**/mainbtn_map", "the bar, the model selection", 0.5);
    }
    return botDecision(l);
}

// Back to the model selection: a dialog or pop-up closed, the bar's map button, or else the bot
// plays on (a station that holds the touches, the eating show).
BotDecision Monkey::homeward(const Look& l) {
    const BotState& s = l.state;
    if (BotDecision d; closing(l, &d))
        return d;
    if ((s.scene == 5 || s.scene == 6) && !s.loading && s.time - lastMapTap_ > kMapSeconds) {
        RunningScene scene;
        if (scene.isVisible("**/mainbtn_map")) {
            lastMapTap_ = s.time;
            return BotDecision::tapOn(scene, "**/mainbtn_map", "the bar's map button", 0.5);
        }
    }
    return botDecision(l);
}

// False means that the game stopped partway through the move; callers then go to checked(), which
// reports it as a failure.
bool Monkey::act(const BotMove& move) {
    lastMove_ = move.describe();
    for (const std::vector<std::string>& words : move.commands()) {
        driver_.execute(words);
        if (host_->stopped())
            return false;
    }
    return true;
}

// Returns false in every case, so that callers can return its result directly. The state is read
// again here and may be later than the look that showed the problem.
bool Monkey::fail(const std::string& what, const std::string& where, const std::string& when) {
    error_ =
        what + ", " + when + " on \"" + where + "\" (seed " + std::to_string(options_.seed) + ")";
    // What the game looked like then, for whoever looks into it.
    ENGINE_LOG_ERROR("monkey: the state then: %s", driver_.execute({"state", "-"}).json.c_str());
    ENGINE_LOG_ERROR("monkey: dragged copies then: %s",
                     driver_.execute({"find", "**/drop_view"}).json.c_str());
    for (const std::string& e : recent_)
        ENGINE_LOG_ERROR("monkey: before: %s", e.c_str());
    return false;
}

// Empty when all is well. A stop is tested first, since it explains whatever else looks wrong, and
// the settings are compared only when the scene has no problem.
std::string Monkey::problem(const Look& l) {
    if (host_->stopped())
        return "the game stopped";
    std::string problem = MonkeyChecks::sceneProblem(l.all);
    if (problem.empty()) {
        // The file is compared once the writes handed over so far have landed.
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        store->flush();
        problem = MonkeyChecks::settingsFileProblem(store->getFilePath(), *store, &settingsSeen_);
    }
    return problem;
}

bool Monkey::checked(const Look& l, const std::string& when) {
    const std::string p = problem(l);
    return p.empty() || fail(p, l.place, when);
}

bool Monkey::play(const MonkeyEvent& e) {
    Director* director = Director::getInstance();
    // Fingers whose touch-down was dropped. Their later moves and lifts are dropped too, or the
    // game would get the rest of a touch that never began. Key events pass regardless.
    std::set<int> held_back;
    for (const std::vector<InputEvent>& frame : e.frameInputs()) {
        for (const InputEvent& in : frame) {
            if (isTouch(in) && held_back.count(in.touchId))
                continue;
            if (in.type == InputEvent::Type::TouchDown && quitsAt(in.x, in.y)) {
                held_back.insert(in.touchId);
                continue;
            }
            director->injectEvent(in);
        }
        // One frame runs for each entry even when all its inputs were held back, which keeps the
        // event's timing.
        host_->runFrames(1);
        if (host_->stopped())
            return false;
    }
    return true;
}

// Fires up to `count` events. With `onThisScreen` it ends early, and still successfully, once the
// scene number differs from the one at the start.
bool Monkey::burst(long long count, bool onThisScreen) {
    ++bursts_;
    const engine::Size win = Director::getInstance()->getWinSize();
    Look l = look();
    const int scene = l.state.scene;
    for (long long i = 0; i < count && (!onThisScreen || l.state.scene == scene); ++i) {
        MonkeyScreen screen = MonkeyScreen::of(l.all, win.width, win.height);
        // The bot's move is only offered to the chooser; asking for it also keeps the plan and the
        // step's start time current during the burst.
        screen.botMove = botDecision(l).move;
        const MonkeyEvent e = MonkeyChooser::next(screen, dice_);
        ++coverage_[l.place];
        ++events_;
        // Event number and place are noted before the event plays, so a failure names the screen
        // the event was made on and not the one it led to.
        const std::string when = "at event " + std::to_string(events_) + " (" + e.describe() + ")";
        const std::string where = l.place;
        lastMove_ = e.describe();
        recent_.push_back(std::to_string(events_) + " on " + where + ": " + lastMove_);
        if (recent_.size() > kRecent)
            recent_.pop_front();
        // The result can be ignored, because problem() below reports a stopped game first.
        play(e);
        l = look();
        if (const std::string p = problem(l); !p.empty())
            return fail(p, where, when);
    }
    return true;
}

bool Monkey::home() {
    const double deadline = time_ + options_.homeSeconds;
    const std::string after = "after the burst that ended at event " + std::to_string(events_);
    for (;;) {
        const Look l = look();
        // The exit dialog and the app wall lie over the same scene, so the scene number alone does
        // not prove arrival.
        if (l.state.scene == 4 && !l.state.loading && l.place != "exit-dialog" &&
            l.place != "app-wall")
            return checked(l, after);
        if (l.state.time > deadline) {
            return fail("the model selection was not reached within " +
                            std::to_string(int(options_.homeSeconds)) +
                            " s of game time (last move: " + lastMove_ + ")",
                        l.place, after);
        }
        if (!act(homeward(l).move))
            return checked(l, after);
    }
}

// Running out of time is no failure: it adds a miss for the target and the burst then runs
// wherever the bot got to. Only a stopped game gives false.
bool Monkey::approach(const std::string& target, double seconds) {
    const double deadline = time_ + seconds;
    for (;;) {
        const Look l = look();
        if (l.place == target || l.state.time > deadline) {
            if (l.place != target)
                ++misses_[target];
            return true;
        }
        if (!act(towards(l, target).move))
            return checked(l, "on the way to \"" + target + "\"");
    }
}

// The lowest score wins, and on a tie the earlier place in the list. With a burst of 200, a place
// without events but missed twice scores 400 and comes after one with 150 events.
std::string Monkey::nextTarget() const {
    std::string best;
    long long fewest = 0;
    for (const std::string& place : MonkeyPlace::places()) {
        const auto it = coverage_.find(place);
        const auto missed = misses_.find(place);
        // A place the bot did not reach counts as visited often, so that the others come first.
        const long long score = (it == coverage_.end() ? 0 : it->second) +
                                (missed == misses_.end() ? 0 : missed->second) * options_.burst;
        if (best.empty() || score < fewest) {
            best = place;
            fewest = score;
        }
    }
    return best;
}

// Gives 0 when all events were played without a problem, else 1 with error_ set. The first burst
// is about a quarter of a normal one: a burst of 100 gives 26 events, or fewer if the run allows
// fewer.
int Monkey::run() {
    // A first start: a short burst on each of its screens while they last.
    const long long firstBurst = std::min<long long>(options_.events, options_.burst / 4 + 1);
    if (!burst(firstBurst, true))
        return 1;
    for (const char* place : kFirstStart) {
        const long long left = options_.events - events_;
        // From scene 2 on the first-start screens are over, and the remaining ones are skipped.
        if (left <= 0 || look().state.scene >= 2)
            break;
        approach(place, 10);
        if (look().place == place && !burst(std::min(left, firstBurst), true))
            return 1;
    }
    if (!home())
        return 1;
    while (events_ < options_.events) {
        const std::string target = nextTarget();
        // 3 - model_ turns 1 into 2 and 2 into 1, so the models alternate unless the target needs
        // an order. It is set while the game is at the model selection, before the level starts.
        model_ = MonkeyPlace::needsOrder(target) ? 2 : 3 - model_;
        if (!approach(target, options_.approachSeconds) ||
            !burst(std::min<long long>(options_.burst, options_.events - events_), false) ||
            !home())
            return 1;
    }
    return 0;
}

std::string Monkey::coverageJson() const {
    std::string out;
    JsonWriter json(&out);
    json.raw("{\"monkey\": {").key("seed").integer(options_.seed);
    json.raw(", ").key("events").integer(events_);
    json.raw(", ").key("bursts").integer(bursts_);
    json.raw(", ").key("time").number(time_, 9);
    json.raw(", ").key("screens").raw('{');
    bool first = true;
    // Lists only places where at least one event was made; one that was merely missed does not
    // appear.
    for (const auto& [place, count] : coverage_) {
        if (!first)
            json.raw(", ");
        json.key(place).integer(count);
        first = false;
    }
    json.raw("}}}");
    return out;
}

}  // namespace donut
