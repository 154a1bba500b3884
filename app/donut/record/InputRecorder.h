#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace donut {

// Records play in a window as a script that replays it frame for frame (docs/program.md). The
// window's input comes in here instead of going to the game; before each frame the recorder
// hands the game at most one event and writes it as the script command that does the same: a
// touch command (`down`, `move`, `up` at window pixels: each is an event and then a frame) or
// `back` (the back key pressed and released in one frame), after `frames N` for the frames in
// between. So the game sees exactly what the script gives it. Moves that come faster than the
// frames are joined into the last one; one finger counts (the first down; others are left out).
class InputRecorder {
  public:
    // `header` lines are written first, as comments.
    explicit InputRecorder(std::vector<std::string> header = {});

    // An input event from the window.
    void onInput(const engine::InputEvent& event);
    // Before the frame numbered `frame` (counting from 1) runs: the next event, if any, goes to
    // the frame driver, and its command into the script.
    void beforeFrame(uint64_t frame);
    // The run has ended after `frames` frames: the script's last `frames` command. Returns the
    // whole script.
    std::string finish(uint64_t frames);

    const std::vector<std::string>& lines() const { return lines_; }
    size_t waiting() const { return queue_.size(); }

  private:
    void addFrames(uint64_t n);

    // One touch event, or the back key (key set to Back).
    std::deque<engine::InputEvent> queue_;
    std::vector<std::string> lines_;
    uint64_t scripted_ = 0;  // frames the script has run so far
    bool fingerDown_ = false;
    int finger_ = 0;
    bool backDown_ = false;
};

}  // namespace donut
