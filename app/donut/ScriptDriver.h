#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Texture;
}

namespace donut {

// What the script driver needs of the program around it.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // Runs n frames of the frame interval (headless: virtual time; --realtime: paced), fewer
    // when the game stops meanwhile.
    virtual void runFrames(long long n) = 0;
    // Draws a frame and encodes what the window shows as a PNG; false with a reason.
    virtual bool screenshot(std::vector<uint8_t>* png, std::string* error) = 0;
    // The game's state as one line of JSON (docs/program.md).
    virtual std::string stateJson() = 0;
    // Pictures that scene dumps name after what they show rather than a file (captures).
    virtual std::vector<std::pair<const engine::Texture*, std::string>> pictureNames() {
        return {};
    }
    // True once the game has stopped (a signal, the window closed, the game's own quit): the
    // script ends after the command that is running.
    virtual bool stopped() const { return false; }
    // Called now and then while an interactive run waits for its next command.
    virtual void idle() {}
};

// The answer to one command.
struct ScriptReply {
    bool ok = true;
    std::string json;   // what an ok command answers ("" for a plain "ok")
    std::string error;  // why it failed
    bool quit = false;  // the run ends here
};

// Runs test commands against the running scene (see docs/program.md), from a script file or,
// interactively, line by line from standard input.
class ScriptDriver {
  public:
    explicit ScriptDriver(ScriptHost* host);

    // Runs one command, given as the words of its line (at least one).
    ScriptReply execute(const std::vector<std::string>& words);

    // Runs a script text; `name` labels messages. Every failed command prints one line naming
    // the script line to standard error and the script goes on; the JSON that `find`, `dump -`
    // and `state -` answer goes to the output, one line each. Ends early at `quit` or when the
    // game stops. Returns the exit status: 1 if anything failed, else 0.
    int run(const std::string& text, const std::string& name);

    // Reads commands from `inFd` and runs each as it arrives; after each it writes one reply
    // line to `replyFd` ("ok", "ok " + JSON, or "error " + reason) and the run goes on. Empty
    // and comment lines get no reply. Ends at `quit`, at the end of input, when the game stops
    // or when the replies can no longer be written. `replyFd` is written without blocking: while
    // its reader takes nothing, the next command waits for room in slices of kReplyWaitMs,
    // idling the host and asking it whether the game has stopped (LineWriter). Returns 0.
    int runInteractive(int inFd, int replyFd);

    // The longest wait for room in the replies between two looks at the host.
    static constexpr int kReplyWaitMs = 20;

    // Where the JSON answers of a script file go (standard output by default).
    void setOutput(std::function<void(const std::string&)> output) { output_ = std::move(output); }
    // Messages of failed lines, in order (also printed).
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    ScriptReply pointCommand(const std::vector<std::string>& w);
    ScriptReply drag(const std::vector<std::string>& w);
    ScriptReply dump(const std::vector<std::string>& w);
    ScriptReply state(const std::vector<std::string>& w);
    ScriptReply find(const std::vector<std::string>& w);
    ScriptReply shot(const std::vector<std::string>& w);
    ScriptReply expect(const std::vector<std::string>& w);
    void fail(int line, const std::string& message);

    ScriptHost* host_;
    std::string name_;
    std::vector<std::string> failures_;
    std::function<void(const std::string&)> output_;
};

// Splits one script line into words; a word starting with '#' begins a comment.
std::vector<std::string> splitScriptLine(const std::string& line);

}  // namespace donut
