#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/donut/ScriptDriver.h"
#include "app/donut/autoplay/BotDice.h"
#include "app/donut/autoplay/BotMove.h"
#include "app/donut/autoplay/BotPlan.h"
#include "app/donut/autoplay/BotState.h"
#include "app/donut/autoplay/LevelSummary.h"

namespace donut {

struct AutoplayOptions {
    int model = 0;  // 1 or 2; 0 alternates, starting with 1
    int levels = 1;
    double mistakes = 0;   // the share of stations with a choice where the bot goes wrong
    uint32_t seed = 0;     // the bot's own choices
    std::string shotsDir;  // "" = no pictures; else one a screen and the level's captures
    // A level that takes longer than this (virtual seconds), or a game in which nothing changes
    // for so long, is stuck.
    double levelSeconds = 600;
    double stallSeconds = 60;
    // Called with what the bot sees before each of its moves, and whether the screen shows what
    // it is for (the moment of its picture). A watcher may look at the scene and act on it
    // through its own script driver (the layout check does); when it ran frames or touched the
    // screen it answers true, and the bot looks again instead of making the move it planned.
    std::function<bool(const BotState&, bool ready)> watch;
};

// The bot that plays the game by itself: from the first start through the front screens to the
// model selection, then level after level (machine, packaging, eating show and back). It acts
// only through the script driver's touch commands at window pixels and reads only the `state`
// and `find` answers to decide (BotMoves). One summary line a level (LevelSummary) goes to
// `summary`.
class Autoplay {
  public:
    using SaveCapture = std::function<bool(const std::string& field, const std::string& path)>;

    Autoplay(ScriptHost* host, AutoplayOptions options,
             std::function<void(const std::string&)> summary, SaveCapture saveCapture = {});

    // Plays until the levels are done: 0; 1 when it got stuck, with `error()` saying where.
    int run();
    const std::string& error() const { return error_; }

  private:
    BotState observe();
    void startLevel(const BotState& s);
    void finishLevel(const BotState& s);
    void noteLevel(const BotState& s);
    bool perform(const BotMove& move, const std::string& where);
    void shoot(const std::string& screen);
    bool fail(const std::string& message);

    ScriptHost* host_;
    ScriptDriver driver_;
    AutoplayOptions options_;
    std::function<void(const std::string&)> summary_;
    SaveCapture saveCapture_;
    BotDice dice_;
    BotPlan plan_;
    std::string error_;

    int levelsDone_ = 0;
    bool inLevel_ = false;
    bool sawShow_ = false;
    bool sawPack_ = false;
    LevelSummary level_;
    double levelStart_ = 0;
    int levelPoints_ = 0;
    // The station visit planned last: scene, donut and class.
    std::string visit_;
    // Since when the screen has stood at its current step, and since when nothing changed.
    std::string stepKey_;
    double stepSince_ = 0;
    std::string progressKey_;
    double progressSince_ = 0;
    std::string lastMove_ = "none yet";
    // When the scene value last changed: the loading view may cover the screen for a while.
    int sceneValue_ = -1;
    double sceneSince_ = 0;
    std::map<std::string, bool> shot_;
    int shots_ = 0;
};

}  // namespace donut
