#pragma once

#include <string>
#include <vector>

#include "game/achievement/ACHIEVEMENT_TYPE.h"

class AchievementTitleView;

namespace engine {
class Node;
}

// The achievement ladder: points earned while making donuts climb twelve rungs, and each rung
// opens one ingredient that was locked until then. Holds the only item-lock rule of the game,
// and puts up the badges, bubbles, sparkles and celebrations that go with it.
//
// Once all twelve rungs are reached there is no next rung: the title widget and the board then
// show the last rung as completed, "150/150" with a full bar, badge 11 at the start of the bar
// and badge 12 at its end.
class AchievementManager {
  public:
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    static AchievementManager* getInstance();
    static void resetInstance();

    // Adds points (the two further numbers are not used); a newly reached rung makes a
    // celebration pending; the progress is saved.
    // The title widget on stage, if any, shows the new numbers.
    void addAchievementNum(int points, int unused1 = 0, int unused2 = 0);
    int getAchievementNum() const { return points_; }
    // For loading the saved progress: no celebration, nothing saved.
    void setAchievementNum(int points) { points_ = points; }

    // Rungs passed with the current points.
    int getReachedCount() const;
    // The next rung's id (0 when all are reached), its cost, and the points spent on the rungs
    // reached (0 when all are reached).
    int getNextAchievementID() const;
    int getNextAchievementNum() const;
    int getAchievementMaxNum() const;

    // An ingredient listed in the ladder is locked until its rung is reached; others never are.
    bool getAchievementNodeIsLock(const std::string& type, int value) const;
    bool getAchievementNodeIsLock(const engine::Node* node) const;

    // Puts a lock badge on the centre of `node` when the node is locked; else does nothing.
    void addAchievementNodeLock(engine::Node* node);
    // A locked ingredient was tapped: a bubble over its centre, on the effect layer, names the
    // achievement that opens it.
    void onClickAchievementLockNode(engine::Node* node);
    // Shows the celebration of the newest reached rung on the effect layer when one is pending.
    void addAchievementOpenView();
    // While a celebration is pending: sparkles for 7 s on `node` when it is the ingredient the
    // newest reached rung opened.
    void addAchievementOpenAction(engine::Node* node);

    // Writes the progress into the studio nodes under `ui`: label "num" ("12/50"), bar
    // "progress" (percent), sprites "start" (badge of the last reached rung; hidden before the
    // first) and "end" (badge of the next rung).
    void showAchievementNum(engine::Node* ui) const;

    bool getIsAchievementOpen() const { return openPending_; }
    void setIsAchievementOpen(bool v) { openPending_ = v; }
    AchievementTitleView* getAchievementTitleView() const { return titleView_; }
    void setAchievementTitleView(AchievementTitleView* view) { titleView_ = view; }

    const std::vector<ACHIEVEMENT_TYPE>& getLadder() const { return ladder_; }
    // The ladder row of an ingredient, or null when it is not in the ladder.
    const ACHIEVEMENT_TYPE* findRung(const std::string& type, int value) const;

    // The sparkle's scale against the screen's small scale, and how long it stays (s).
    static constexpr float kSparkleScale = 0.3f;
    static constexpr float kSparkleSeconds = 7;

  private:
    AchievementManager();

    int points_ = 0;
    bool openPending_ = false;
    AchievementTitleView* titleView_ = nullptr;
    std::vector<ACHIEVEMENT_TYPE> ladder_;
};
