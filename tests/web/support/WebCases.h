#pragma once

#include <functional>
#include <string>
#include <vector>

// The cases of a browser test program, run one after another from the page's animation frames.
// Each case writes one console line, "web-test ok NAME" or "web-test FAILED NAME: why", and the
// run ends with "web-test done P passed, F failed": the lines the browser tests read.
namespace webtest {

// One case: `start` begins it, `done` is asked after every frame until it holds (or the case's
// seconds run out), then `check` gives "" when the case passed, else why not.
struct Case {
    std::string name;
    std::function<void()> start;
    std::function<bool()> done;
    std::function<std::string()> check;
    double seconds = 10;
};

// Collects the first failed expectation of one check.
struct Expect {
    std::string why;
    void that(bool ok, const std::string& what) {
        if (!ok && why.empty())
            why = what;
    }
};

// Runs `cases` from the page's animation frames, a Director step a frame; `afterEach` (when
// given) runs after each case has been reported. Returns at once.
void runCases(std::vector<Case> cases, std::function<void()> afterEach = {});

// Milliseconds since the running case started, and the frames it has run.
double sinceCaseStart();
int caseFrames();

}  // namespace webtest
