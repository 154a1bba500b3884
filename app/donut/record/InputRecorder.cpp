#include "app/donut/record/InputRecorder.h"

#include <algorithm>
#include <cstdio>

#include "app/donut/ScriptLimits.h"
#include "engine/frame/Director.h"

namespace donut {

using engine::InputEvent;

namespace {

// A window point as the touch commands take it, exact for the float it came from.
std::string point(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g,%.9g", double(x), double(y));
    return text;
}

bool isTouch(InputEvent::Type t) {
    return t == InputEvent::Type::TouchDown || t == InputEvent::Type::TouchMove ||
           t == InputEvent::Type::TouchUp || t == InputEvent::Type::TouchCancel;
}

}  // namespace

InputRecorder::InputRecorder(std::vector<std::string> header) {
    for (const std::string& line : header)
        lines_.push_back("# " + line);
}

void InputRecorder::onInput(const InputEvent& e) {
    if (e.key == engine::KeyCode::Back && !isTouch(e.type)) {
        // The back key counts once, when it is let go; the script presses and lets go at once.
        if (e.type == InputEvent::Type::KeyDown) {
            backDown_ = true;
        } else if (backDown_) {
            backDown_ = false;
            queue_.push_back(InputEvent::keyEvent(InputEvent::Type::KeyUp, engine::KeyCode::Back));
        }
        return;
    }
    if (!isTouch(e.type))
        return;
    InputEvent touch = InputEvent::touch(e.type, e.x, e.y, 0);
    if (e.type == InputEvent::Type::TouchDown) {
        if (fingerDown_)
            return;  // a second finger
        fingerDown_ = true;
        finger_ = e.touchId;
    } else if (!fingerDown_ || e.touchId != finger_) {
        return;
    } else if (e.type != InputEvent::Type::TouchMove) {
        // A cancelled touch ends where it is, as a lifted finger.
        touch.type = InputEvent::Type::TouchUp;
        fingerDown_ = false;
    }
    if (touch.type == InputEvent::Type::TouchMove && !queue_.empty() &&
        queue_.back().type == InputEvent::Type::TouchMove) {
        queue_.back() = touch;  // one move a frame: the latest place counts
        return;
    }
    queue_.push_back(touch);
}

void InputRecorder::addFrames(uint64_t n) {
    // A `frames` command runs at most an hour of frames.
    while (n > 0) {
        const uint64_t part = std::min<uint64_t>(n, uint64_t(ScriptLimits::kMaxFrames));
        lines_.push_back("frames " + std::to_string(part));
        n -= part;
    }
}

void InputRecorder::beforeFrame(uint64_t frame) {
    if (queue_.empty())
        return;
    const InputEvent e = queue_.front();
    queue_.pop_front();
    engine::Director* director = engine::Director::getInstance();
    if (frame > scripted_ + 1)
        addFrames(frame - 1 - scripted_);
    if (e.key == engine::KeyCode::Back) {
        director->injectEvent(
            InputEvent::keyEvent(InputEvent::Type::KeyDown, engine::KeyCode::Back));
        director->injectEvent(e);
        lines_.push_back("back");
    } else {
        director->injectEvent(e);
        const char* command = e.type == InputEvent::Type::TouchDown   ? "down"
                              : e.type == InputEvent::Type::TouchMove ? "move"
                                                                      : "up";
        lines_.push_back(std::string(command) + " " + point(e.x, e.y));
    }
    scripted_ = frame;
}

std::string InputRecorder::finish(uint64_t frames) {
    if (frames > scripted_)
        addFrames(frames - scripted_);
    scripted_ = frames;
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\n";
    return text;
}

}  // namespace donut
