#pragma once

#include <string>
#include <vector>

#include "game/achievement/ACHIEVEMENT_TYPE.h"

namespace engine {
class Node;
}

// The achievement ladder: points earned while making donuts climb twelve rungs, and each rung
// opens one ingredient that was locked until then. Holds the only item-lock rule of the game.
class AchievementManager {
  public:
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    static AchievementManager* getInstance();
    static void resetInstance();

    // Adds points (the two further numbers are not used); a newly reached rung makes a
    // celebration pending; the progress is saved.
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

    bool getIsAchievementOpen() const { return openPending_; }
    void setIsAchievementOpen(bool v) { openPending_ = v; }
    engine::Node* getAchievementTitleView() const { return titleView_; }
    void setAchievementTitleView(engine::Node* view) { titleView_ = view; }

    const std::vector<ACHIEVEMENT_TYPE>& getLadder() const { return ladder_; }

  private:
    AchievementManager();

    int points_ = 0;
    bool openPending_ = false;
    engine::Node* titleView_ = nullptr;
    std::vector<ACHIEVEMENT_TYPE> ladder_;
};
