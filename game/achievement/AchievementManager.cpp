#include "game/achievement/AchievementManager.h"

#include "engine/scene/Node.h"
#include "game/state/VexoLocalManager.h"

namespace {
AchievementManager* gInstance = nullptr;
}

AchievementManager* AchievementManager::getInstance() {
    if (!gInstance)
        gInstance = new AchievementManager();
    return gInstance;
}

void AchievementManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

AchievementManager::AchievementManager()
    : ladder_{{1, 40, "xingzhuang", 3}, {2, 50, "jiang", 7},       {3, 60, "jiang", 5},
              {4, 70, "cailiao1", 5},   {5, 80, "cailiao2", 8},    {6, 90, "xingzhuang", 4},
              {7, 100, "jiang", 3},     {8, 110, "jiang", 1},      {9, 120, "cailiao1", 3},
              {10, 130, "cailiao1", 1}, {11, 140, "cailiao2", 10}, {12, 150, "cailiao2", 12}} {}

int AchievementManager::getReachedCount() const {
    int p = points_;
    int reached = 0;
    for (const ACHIEVEMENT_TYPE& rung : ladder_) {
        if (p < rung.num)
            break;
        p -= rung.num;
        ++reached;
    }
    return reached;
}

int AchievementManager::getNextAchievementID() const {
    const int reached = getReachedCount();
    return reached >= static_cast<int>(ladder_.size()) ? 0 : reached + 1;
}

int AchievementManager::getNextAchievementNum() const {
    const int reached = getReachedCount();
    return reached >= static_cast<int>(ladder_.size()) ? 0
                                                       : ladder_[static_cast<size_t>(reached)].num;
}

int AchievementManager::getAchievementMaxNum() const {
    const int reached = getReachedCount();
    if (reached >= static_cast<int>(ladder_.size()))
        return 0;
    int spent = 0;
    for (int i = 0; i < reached; ++i)
        spent += ladder_[static_cast<size_t>(i)].num;
    return spent;
}

bool AchievementManager::getAchievementNodeIsLock(const std::string& type, int value) const {
    const int reached = getReachedCount();
    for (const ACHIEVEMENT_TYPE& rung : ladder_) {
        if (rung.type == type && rung.value == value)
            return rung.id > reached;
    }
    return false;
}

bool AchievementManager::getAchievementNodeIsLock(const engine::Node* node) const {
    return node && getAchievementNodeIsLock(node->getName(), node->getTag());
}

void AchievementManager::addAchievementNum(int points, int, int) {
    const int before = getReachedCount();
    points_ += points;
    if (getReachedCount() > before)
        openPending_ = true;
    VexoLocalManager::getInstance()->onWriteLocal();
}
