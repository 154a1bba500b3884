#pragma once

#include <functional>

class MakeView;
class VexoBaseView;

// How a station pop-up ends: it pops out of the machine screen that holds it (the whole UI
// shrinks away), and `then` runs on the machine while the pop-up still has its parent, just
// before it is removed. That is where the level goes on (changeStep, or the next pop-up).
class MakeStationClose {
  public:
    MakeStationClose() = delete;

    // Does nothing for a pop-up that is not on a view or is already closing; `then` is skipped
    // when the parent is no machine screen.
    static void close(VexoBaseView* station, const std::function<void(MakeView*)>& then);
};
