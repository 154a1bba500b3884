#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Which point of a target node a hand or ring points at.
enum HEADPOSITION : int {
    HEADPOSITION_LEFT_BOTTOM = 3,
    HEADPOSITION_RIGHT_CENTER = 5,
    HEADPOSITION_CENTER = 7,
};

// How the sliding hand is taken away.
enum MOVEHEAD_REMOVE_STYLE : int {
    MOVEHEAD_REMOVE = 1,  // removed, and the idle timer stops
    MOVEHEAD_HIDE = 2,    // any other value: hidden, back after 5 s without progress
};

// The pointing hands and pulsing rings that tell the player what to do next, drawn on the effect
// layer. A tapping or sliding hint shown with the same key as the previous one comes back only
// after 5 s without progress, so experienced players are not nagged.
class VexoHeadManager {
  public:
    VexoHeadManager(const VexoHeadManager&) = delete;
    VexoHeadManager& operator=(const VexoHeadManager&) = delete;

    static VexoHeadManager* getInstance();
    static void resetInstance();

    void addClickHead(engine::Node* node, int position, const std::string& key);
    void removeClickHead();
    // A hand sliding from `from` to `to` (window points, or node centres).
    void addMoveHead(const engine::Vec2& from, const engine::Vec2& to, const std::string& key);
    void addMoveHead(engine::Node* from, const engine::Vec2& to, const std::string& key);
    void addMoveHead(engine::Node* from, engine::Node* to, const std::string& key);
    // A hand following the points of `path` (window points; must not be empty).
    void addMoveHead(const std::vector<engine::Vec2>& path);
    void removeMoveHead(int style);
    void addGuideHead(engine::Node* node, int position);
    void removeGuideHead();
    void addCircleHead(engine::Node* node);
    void removeCircleHead();
    // Starts (or restarts) the 5 s idle timer that brings a hidden hint back.
    void addToolTime();
    void removeToolTime();

    // The window point of `node` that `position` names.
    static engine::Vec2 getHeadPoint(engine::Node* node, int position);
    const std::string& getLastKey() const { return lastKey_; }

  private:
    VexoHeadManager() = default;
    // Shows the hint at once, or hides it and starts the idle timer when the key repeats.
    void applyKeyRule(engine::Node* hint, const std::string& key);
    engine::Sprite* makeHand(const char* picture, const char* name, const engine::Vec2& anchor);

    engine::RefPtr<engine::Node> idleTimer_;
    std::string lastKey_;
};
