#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/donut/ScriptDriver.h"
#include "app/donut/autoplay/BotDice.h"
#include "app/donut/autoplay/BotPlan.h"
#include "app/donut/autoplay/BotScene.h"
#include "app/donut/autoplay/BotState.h"
#include "app/donut/autoplay/BotView.h"
#include "app/donut/monkey/MonkeyDice.h"
#include "app/donut/monkey/MonkeyEvent.h"

namespace donut {

struct MonkeyOptions {
    long long events = 0;  // random events in all
    uint32_t seed = 0;
    int burst = 100;  // random events in one go, between the bot's play
    // Virtual seconds the bot may play towards the place of the next burst (it bursts where it
    // stands after that), and within which it must be back at the model selection after one.
    double approachSeconds = 300;
    double homeSeconds = 240;
};

// The monkey: seeded random events (taps, drags, long presses, several fingers, the back key,
// MonkeyChooser) in bursts, each aimed at the place of the game that has had the fewest events so
// far; between them the bot (BotMoves) plays the game on to that place. After every event the
// scene holds at most one exit dialog and one dragged copy and the settings file reads back as
// the game's settings; after every burst the game gets back to the model selection (through the
// pop-ups' close buttons and the button bar, or by playing on) within a bounded virtual time.
// Everything goes through the same touch path as a player's fingers.
class Monkey {
  public:
    explicit Monkey(ScriptHost* host, MonkeyOptions options);

    // Plays the events: 0; 1 when something broke, with `error()` saying what, at which event,
    // where and with which seed.
    int run();
    const std::string& error() const { return error_; }
    // {"monkey": {"seed": .., "events": .., "bursts": .., "time": .., "screens": {place: events}}}
    std::string coverageJson() const;
    const std::map<std::string, long long>& coverage() const { return coverage_; }

  private:
    struct Look {
        BotState state;
        std::vector<BotNode> all;          // every node of the scene
        std::vector<std::string> classes;  // the class of each of `all`
        std::string place;
    };

    Look look();
    BotDecision botDecision(const Look& l);
    bool closing(const Look& l, BotDecision* out);
    BotDecision towards(const Look& l, const std::string& target);
    BotDecision homeward(const Look& l);
    bool act(const BotMove& move);
    bool approach(const std::string& target, double seconds);
    // `count` events, or fewer when `onThisScreen` and the screen changes meanwhile.
    bool burst(long long count, bool onThisScreen);
    bool play(const MonkeyEvent& e);
    bool home();
    // What is wrong after an event ("" when everything holds).
    std::string problem(const Look& l);
    bool checked(const Look& l, const std::string& when);
    bool fail(const std::string& what, const std::string& where, const std::string& when);
    std::string nextTarget() const;
    void newLevel();

    ScriptHost* host_;
    ScriptDriver driver_;
    MonkeyOptions options_;
    MonkeyDice dice_;
    BotDice botDice_;
    BotPlan plan_;
    int model_ = 1;
    std::string visit_;
    bool packPlanned_ = false;
    std::string stepKey_;
    double stepSince_ = 0;
    double lastMapTap_ = -100;
    std::string lastMove_ = "none yet";
    std::deque<std::string> recent_;
    std::map<std::string, long long> coverage_;
    std::map<std::string, int> misses_;
    long long events_ = 0;
    int bursts_ = 0;
    bool settingsSeen_ = false;
    double time_ = 0;
    std::string error_;
};

}  // namespace donut
