#pragma once

#include <string>
#include <vector>

namespace donut {

// What the script driver needs of the program around it.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // Runs n frames of the frame interval (headless: virtual time; --realtime: paced).
    virtual void runFrames(long long n) = 0;
    // Writes a PNG of what the window shows; false with a reason.
    virtual bool screenshot(const std::string& path, std::string* error) = 0;
};

// Runs a script of test commands against the running scene (see docs/program.md). Every failed
// command prints one line naming the script line to standard error; the run goes on, and the
// result is 1 if anything failed, else 0.
class ScriptDriver {
  public:
    explicit ScriptDriver(ScriptHost* host) : host_(host) {}

    // Runs the script text; `name` labels messages. Returns the exit status (0 or 1).
    int run(const std::string& text, const std::string& name);
    // Reads and runs a script file; 1 when it cannot be read.
    int runFile(const std::string& path);

    // Messages of failed lines, in order (also printed).
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    // False when the script ends here (quit).
    bool execute(const std::vector<std::string>& words, int line);
    void fail(int line, const std::string& message);

    ScriptHost* host_;
    std::string name_;
    std::vector<std::string> failures_;
};

// Splits one script line into words; a word starting with '#' begins a comment.
std::vector<std::string> splitScriptLine(const std::string& line);

}  // namespace donut
