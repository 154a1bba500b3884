/*
 * Plays levels in a loop: each pass reads the game state through the script driver, updates the
 * level and progress records, asks BotMoves for a decision and performs it as script commands.
 * Scene 4 is both where a level starts and where it ends, the end being told apart by scene 7
 * having been seen in between. Both time limits compare times taken from the state, so they follow
 * the game's virtual time. The plan is drawn once for each station visit and is shared with the
 * move code through BotView.
 */
#include "app/donut/autoplay/Autoplay.h"

#include <cmath>
#include <cstdio>

#include "app/donut/autoplay/BotMoves.h"
#include "app/donut/autoplay/BotPlanner.h"
#include "app/donut/autoplay/DriverScene.h"
#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"

namespace donut {

namespace {

// The captures of the play-through record that a level leaves for its later screens.
// How long after a change of screen the loading view may still cover it, in virtual seconds.
constexpr double kLoadingSeconds = 6;

constexpr const char* kCaptures[] = {"SaveTianTianQuan1", "SaveTianTianQuan2", "SaveFace"};

// "10 minutes", or "45 s" for what is no whole number of minutes.
std::string duration(double seconds) {
    // Rounds first, so 600 gives "10 minutes" and 60 "1 minute", while 90 leaves a remainder of 30
    // and stays "90 s".
    const long whole = std::lround(seconds);
    if (whole >= 60 && whole % 60 == 0)
        return std::to_string(whole / 60) + (whole == 60 ? " minute" : " minutes");
    return std::to_string(whole) + " s";
}

std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words)
        line += (line.empty() ? "" : " ") + w;
    return line;
}

}  // namespace

Autoplay::Autoplay(ScriptHost* host, AutoplayOptions options,
                   std::function<void(const std::string&)> summary, SaveCapture saveCapture)
    : host_(host),
      driver_(host),
      options_(std::move(options)),
      summary_(std::move(summary)),
      saveCapture_(std::move(saveCapture)),
      dice_(options_.seed) {
    // The driver's answers are read here, never printed.
    driver_.setOutput([](const std::string&) {});
}

bool Autoplay::fail(const std::string& message) {
    error_ = message;
    return false;
}

BotState Autoplay::observe() {
    const ScriptReply reply = driver_.execute({"state", "-"});
    const engine::JsonDocument doc = engine::JsonDocument::parse(reply.json);
    BotState s = BotState::fromJson(doc.root());
    // sceneValue_ starts at -1, so a first look at scene 0 or above counts as a change and opens
    // the loading window.
    if (s.scene != sceneValue_) {
        sceneValue_ = s.scene;
        sceneSince_ = s.time;
    }
    // The loading view has no name to find it by: the scene dump names its class. It lives for
    // a few seconds after a change of screen.
    if (s.time - sceneSince_ < kLoadingSeconds) {
        // The dump covers the whole scene, so it is asked for only within six seconds of a scene
        // change; later looks keep what fromJson gave.
        const ScriptReply tree = driver_.execute({"dump", "-"});
        s.loading = tree.json.find("\"class\": \"LoadingView\"") != std::string::npos;
    }
    return s;
}

// Stops at the first command that fails. A stopped game is no failure here: it returns true, and
// the loop in run() then ends with its own message.
bool Autoplay::perform(const BotMove& move, const std::string& where) {
    // Recorded for waits too, because the stall and time limit messages quote the last move.
    lastMove_ = move.describe();
    if (move.acts())
        ENGINE_LOG_DEBUG("autoplay: %s: %s", where.c_str(), lastMove_.c_str());
    for (const std::vector<std::string>& words : move.commands()) {
        const ScriptReply reply = driver_.execute(words);
        if (!reply.ok)
            return fail("the command \"" + joined(words) + "\" failed: " + reply.error);
        if (host_->stopped())
            return true;
    }
    return true;
}

void Autoplay::shoot(const std::string& screen) {
    if (options_.shotsDir.empty() || shot_[screen])
        return;
    // Marked before the shot is taken and its reply is not read, so each screen name is tried once
    // in a run and a failed picture does not end it.
    shot_[screen] = true;
    char number[16];  // room for any int
    // The running number keeps the files in the order the screens came up: the third picture of a
    // run starts with "03-".
    std::snprintf(number, sizeof number, "%02d", ++shots_);
    driver_.execute({"shot", options_.shotsDir + "/" + number + "-" + screen + ".png"});
}

void Autoplay::startLevel(const BotState& s) {
    inLevel_ = true;
    sawShow_ = sawPack_ = false;
    level_ = LevelSummary();
    level_.level = levelsDone_ + 1;
    // With model 0 the levels alternate: 0 done gives model 1, 1 done gives 2, 2 done gives 1
    // again.
    level_.model = options_.model > 0 ? options_.model : (levelsDone_ % 2 == 0 ? 1 : 2);
    plan_ = BotPlan();
    plan_.model = level_.model;
    // Without this, a first station with the same key as the last one planned would keep an empty
    // plan.
    visit_.clear();
    // Time and points run on across levels, so finishLevel() subtracts these: 120 points at the
    // start and 170 at the end make 50.
    levelStart_ = s.time;
    levelPoints_ = s.points;
}

void Autoplay::finishLevel(const BotState& s) {
    level_.points = s.points - levelPoints_;
    level_.rung = s.rung;
    level_.seconds = s.time - levelStart_;
    // Copied now, since startLevel() replaces the plan and its list of mistakes.
    level_.mistakes = plan_.mistakes;
    ENGINE_LOG_INFO("autoplay: level %d (model %d) done: %d points in %.1f s", level_.level,
                    level_.model, level_.points, level_.seconds);
    summary_(level_.json());
    inLevel_ = false;
    ++levelsDone_;
}

// What the level has made so far, and the plans of the stations and screens it comes to.
void Autoplay::noteLevel(const BotState& s) {
    if (s.scene == 5 && s.makeStep >= 2 && s.donut >= 1 && s.donut <= 2 && level_.model == 2) {
        // Donuts count from 1, so donut 2 grows the list to two and fills index 1, leaving the
        // first order in place. The range test above keeps the index valid.
        level_.orders.resize(size_t(s.donut));
        level_.orders[size_t(s.donut - 1)] = s.order;
    }
    if (s.scene == 6 && !sawPack_) {
        // Set on the first look at scene 6, so later looks do not draw another box and ribbon.
        sawPack_ = true;
        BotPlanner::planPacking(plan_, dice_);
    }
    if (s.scene == 7 && !sawShow_) {
        // Does two jobs: the captures are saved once a level, and run() takes the next scene 4 as
        // the level's end.
        sawShow_ = true;
        if (!options_.shotsDir.empty() && saveCapture_) {
            for (const char* field : kCaptures) {
                saveCapture_(field, options_.shotsDir + "/level-" + std::to_string(level_.level) +
                                        "-" + field + ".png");
            }
        }
    }
}

int Autoplay::run() {
    const double started = observe().time;
    while (!host_->stopped()) {
        const BotState s = observe();
        // stepSince_ restarts with each new step key; the view below passes on the seconds since
        // then.
        if (s.stepKey() != stepKey_) {
            stepKey_ = s.stepKey();
            stepSince_ = s.time;
        }
        // Finishing comes before starting, so one look at scene 4 can close a level and then
        // either end the run or open the next. With levels at 1, levelsDone_ becomes 1 and the run
        // returns 0.
        if (s.scene == 4 && inLevel_ && sawShow_)
            finishLevel(s);
        if (s.scene == 4 && !inLevel_) {
            if (levelsDone_ >= options_.levels)
                return 0;
            startLevel(s);
        }
        if (inLevel_)
            noteLevel(s);
        if (!s.station.empty()) {
            const std::string visit =
                std::to_string(s.scene) + "/" + std::to_string(s.donut) + "/" + s.station;
            // The donut number is part of the key, so the same station gets a new plan for the
            // second donut, while repeated looks during one visit keep the choices already drawn.
            if (visit != visit_) {
                visit_ = visit;
                DriverScene scene(&driver_);
                BotPlanner::planStation(BotView{s, scene, 0, plan_}, options_.mistakes, dice_);
            }
        }

        DriverScene scene(&driver_);
        const BotView view{s, scene, s.time - stepSince_, plan_};
        const BotDecision d = BotMoves::next(view);
        const std::string where = inLevel_ ? "level " + std::to_string(level_.level) + " (model " +
                                                 std::to_string(level_.model) + "), " + d.where
                                           : d.where;
        if (d.donutFinished && inLevel_ && s.donut >= 1 && s.donut <= 2) {
            // The max keeps the list from shrinking, which would drop the second donut's entry if
            // the first were noted again.
            level_.made.resize(std::max(level_.made.size(), size_t(s.donut)));
            level_.made[size_t(s.donut - 1)] = s.made;
        }
        // Includes the decision's own place, so a change there counts as progress even when the
        // state key stays the same.
        const std::string progress = s.progressKey() + "|" + d.where;
        if (progress != progressKey_) {
            progressKey_ = progress;
            progressSince_ = s.time;
        }
        if (s.time - progressSince_ > options_.stallSeconds) {
            error_ = "stuck at " + where + ": nothing changed for " +
                     duration(options_.stallSeconds) + " (last: " + lastMove_ + ")";
            return 1;
        }
        // Before the first level the limit runs from the first look; afterwards it runs from the
        // start of the current level.
        const double levelTime = s.time - (inLevel_ ? levelStart_ : started);
        if (levelTime > options_.levelSeconds) {
            error_ = (inLevel_ ? "level " + std::to_string(level_.level) : "the front screens") +
                     " did not end within " + duration(options_.levelSeconds) + ": at " + where +
                     " (last: " + lastMove_ + ")";
            return 1;
        }
        // Taken before the watcher and the move, either of which may change the screen.
        if (d.ready)
            shoot(BotMoves::screenName(s));
        // True means the watcher has acted and s is out of date, so the planned move is dropped
        // and the loop looks again.
        if (options_.watch && options_.watch(s, d.ready))
            continue;
        if (!perform(d.move, where)) {
            error_ = "at " + where + ": " + error_;
            return 1;
        }
    }
    // Reached when the host has stopped; a finished run returns from inside the loop.
    error_ = "the game stopped before the levels were played";
    return 1;
}

}  // namespace donut
