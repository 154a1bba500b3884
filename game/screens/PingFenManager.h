#pragma once

#include <cstdint>

// Decides when the rating prompt pops up over the model selection: at the third entry of a
// run, then again at the earliest three entries after the previous prompt and not within
// 120 s of it, until the player has accepted ("has_pingfen"). Kept in memory only.
class PingFenManager {
  public:
    PingFenManager(const PingFenManager&) = delete;
    PingFenManager& operator=(const PingFenManager&) = delete;

    static PingFenManager* getInstance();
    static void resetInstance();

    // Seconds after a prompt during which no other is shown.
    static constexpr float kHoldOffSeconds = 120.0f;

    // Called just before the model selection is built: counts the entry and, when due, adds a
    // PingFenView to the pop-up layer.
    void check_add_pingfen();

    int32_t getCount() const { return count_; }
    void setCount(int32_t count) { count_ = count; }
    bool getIsChuXian() const { return isChuXian_; }
    void setIsChuXian(bool shown) { isChuXian_ = shown; }

  private:
    PingFenManager() = default;
    int32_t count_ = 0;
    bool isChuXian_ = false;
};
