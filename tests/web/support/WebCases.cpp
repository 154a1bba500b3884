/*
 * Runs test cases one at a time from the browser's animation frames, with all progress in one
 * file-wide record that lasts between frames. A frame starts the current case if it has not begun,
 * steps the Director once and asks whether the case is done. When it is, or its time is up, the
 * result is printed, the clean-up runs and the next frame takes the next case. The frame after the
 * last case prints the totals and stops the loop.
 */
#include "tests/web/support/WebCases.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <utility>

#include "engine/frame/Director.h"

namespace webtest {

namespace {

struct Run {
    std::vector<Case> cases;
    std::function<void()> afterEach;
    size_t current = 0;
    bool started = false;
    double start = 0;
    int frames = 0;
    int passed = 0;
    int failed = 0;
};

Run run;

void report(const Case& c, const std::string& why) {
    if (why.empty()) {
        ++run.passed;
        std::printf("web-test ok %s\n", c.name.c_str());
    } else {
        ++run.failed;
        std::printf("web-test FAILED %s: %s\n", c.name.c_str(), why.c_str());
    }
}

void frame() {
    if (run.current >= run.cases.size()) {
        std::printf("web-test done %d passed, %d failed\n", run.passed, run.failed);
        emscripten_cancel_main_loop();
        return;
    }
    Case& c = run.cases[run.current];
    if (!run.started) {
        run.start = emscripten_get_now();
        run.frames = 0;
        run.started = true;
        c.start();
    }
    engine::Director::getInstance()->step(1.0f / 60);
    ++run.frames;
    const bool done = c.done();
    // A case that is done passes on to its check even if its time has just run out; check is not
    // called for one that is not done.
    if (!done && sinceCaseStart() < c.seconds * 1000)
        return;
    report(c, done ? c.check() : "not done in " + std::to_string(int(c.seconds)) + " s");
    if (run.afterEach)
        run.afterEach();
    ++run.current;
    run.started = false;
}

}  // namespace

void runCases(std::vector<Case> cases, std::function<void()> afterEach) {
    run.cases = std::move(cases);
    run.afterEach = std::move(afterEach);
    emscripten_set_main_loop(frame, 0, 0);
}

double sinceCaseStart() {
    return emscripten_get_now() - run.start;
}

int caseFrames() {
    return run.frames;
}

}  // namespace webtest
