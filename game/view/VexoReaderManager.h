#pragma once

#include <string>

namespace engine {
class Action;
class Node;
}  // namespace engine

// How a loaded studio file is scaled against its design size (w × h).
enum SCALETYPE : int {
    SCALE_NONE = 1,    // the scale stored in the file
    SCALE_BIG = 2,     // uniform, covers the window
    SCALE_SMALL = 3,   // uniform, the whole canvas fits
    SCALE_FULL = 4,    // stretched to the window on each axis
    SCALE_FULL_X = 5,  // uniform, fits the width
    SCALE_FULL_Y = 6,  // uniform, fits the height
};

// Where the scaled canvas is placed in the window.
enum ALIGNTYPE : int {
    ALIGN_NONE = 1,
    ALIGN_CENTER = 2,
    ALIGN_LEFT_BOTTOM = 3,
    ALIGN_LEFT_TOP = 4,
    ALIGN_LEFT_CENTER = 5,
    ALIGN_CENTER_TOP = 6,
    ALIGN_RIGHT_BOTTOM = 7,
    ALIGN_RIGHT_TOP = 8,
    ALIGN_RIGHT_CENTER = 9,
    ALIGN_CENTER_BOTTOM = 10,
};

// Loads the game's studio files and fits them to the real window: scaled by a rule and placed
// against an edge, a corner or the centre. Timeline actions it starts carry the tag 1101.
class VexoReaderManager {
  public:
    VexoReaderManager() = delete;

    static constexpr int kTimelineTag = 1101;

    // A new node of `file`, attached nowhere, scaled and placed against a w × h design.
    static engine::Node* getNodeFromStudio(const std::string& file, int align, int scale, float w,
                                           float h);
    static engine::Node* getNodeFromStudio680_1024(const std::string& file, int align, int scale);
    // The same on 680 × 1024, with the file's timeline running on it from frame 0.
    static engine::Node* getActionNodeFromStudio(const std::string& file, int align, int scale,
                                                 bool loop);
    // The file's timeline, tagged and ready to play from frame 0, not running on any node.
    static engine::Action* getActionFromStudio(const std::string& file, bool loop);
};
