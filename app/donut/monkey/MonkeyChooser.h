#pragma once

#include "app/donut/monkey/MonkeyDice.h"
#include "app/donut/monkey/MonkeyEvent.h"
#include "app/donut/monkey/MonkeyScreen.h"

namespace donut {

// Draws the monkey's next event for the screen in front of it. The kinds come in the shares of
// kKindWeights; their fingers aim mostly at what is on screen (visible nodes, drag sources and
// the bot's own move and the close buttons of dialogs), now and then anywhere on the window. No
// finger goes down inside an avoided box: such a point is drawn again, and when that keeps failing
// the event becomes the back key.
class MonkeyChooser {
  public:
    MonkeyChooser() = delete;

    // Shares of tap, drag, long press, several fingers and the back key, in the order of
    // MonkeyEvent::Kind.
    static constexpr int kKindWeights[] = {44, 25, 12, 15, 4};
    // Where a finger goes down: a visible node, a drag source, the bot's move, anywhere, a
    // dialog's close button (so that a burst does not spend itself in one dialog).
    static constexpr int kTapAims[] = {45, 10, 15, 15, 15};
    static constexpr int kDragAims[] = {15, 50, 20, 10, 5};
    // A long press holds this many frames (1/60 s).
    static constexpr int kLongPressFrames[] = {40, 100};
    static constexpr int kMaxFingers = 3;

    static MonkeyEvent next(const MonkeyScreen& screen, MonkeyDice& dice);
};

}  // namespace donut
