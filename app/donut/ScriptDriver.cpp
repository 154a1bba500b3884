/*
 * Runs a small command language against the live scene, either from a whole script or line by line
 * over a pair of file descriptors. Both loops split a line into words and pass them to execute(),
 * which acts through the director and the host and gives back a ScriptReply. The loops differ in
 * what they do with it: a script records failures and carries on, while the interactive loop sends
 * each reply to its reader. Input commands inject events and then have the host run frames, so the
 * next command sees their effect.
 */
#include "app/donut/ScriptDriver.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/donut/LineReader.h"
#include "app/donut/LineWriter.h"
#include "app/donut/NodePath.h"
#include "app/donut/OutputFile.h"
#include "app/donut/SceneDump.h"
#include "app/donut/ScriptLimits.h"
#include "engine/frame/Director.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace donut {

using engine::Director;
using engine::InputEvent;
using engine::Vec2;

// Splits on white space with no quoting, so a word cannot hold a space. A "#" opens a comment only
// at the start of a word, which keeps node tags usable: "tap menu#3 # open" gives "tap" and
// "menu#3".
std::vector<std::string> splitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        if (w[0] == '#')
            break;
        words.push_back(w);
    }
    return words;
}

namespace {

// Empty `json` means success with nothing to print.
ScriptReply okReply(std::string json = "") {
    ScriptReply r;
    r.json = std::move(json);
    return r;
}

ScriptReply errorReply(std::string error) {
    ScriptReply r;
    r.ok = false;
    r.error = std::move(error);
    return r;
}

// A decimal number, whole text, finite and within [min, max].
bool parseNumber(const std::string& s, double min, double max, double* out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // reject a good number.
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // `end` must have reached the end of the text: "1.5s" stops at the "s" and is refused.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v) || v < min || v > max)
        return false;
    *out = v;
    return true;
}

// The whole text reads as a number (perhaps one too large for a double, or not a number).
bool isNumber(const std::string& s, double* out) {
    char* end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    // Range is deliberately left to the caller: "1e999,0" still counts as a point and gets the
    // message about coordinates instead of being read as a node path.
    return !s.empty() && *end == '\0';
}

// A whole number in [min, max], whole text.
bool parseWhole(const std::string& s, long long min, long long max, long long* out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < min || v > max)
        return false;
    *out = v;
    return true;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// A point: "X,Y" in window pixels, or the centre of a node's world bounding box.
bool resolvePoint(const std::string& text, Vec2* out, std::string* error) {
    const size_t comma = text.find(',');
    if (comma != std::string::npos) {
        double x = 0, y = 0;
        if (isNumber(text.substr(0, comma), &x) && isNumber(text.substr(comma + 1), &y)) {
            const double m = ScriptLimits::kMaxCoordinate;
            // Written as a negated "within" test because comparisons with NaN are false, so
            // "nan,0" is refused too.
            if (!(std::fabs(x) <= m && std::fabs(y) <= m)) {
                *error = "X,Y must lie within " + std::to_string(long(m)) +
                         " pixels of the origin, not " + quoted(text);
                return false;
            }
            *out = Vec2(float(x), float(y));
            return true;
        }
    }
    // Text with a comma whose halves are not both numbers also comes here and is tried as a node
    // path.
    NodePath path;
    if (!path.parse(text, error))
        return false;
    engine::Node* node = path.find(Director::getInstance()->getRunningScene());
    if (!node) {
        *error = "no node at " + quoted(text);
        return false;
    }
    const engine::Rect box = worldBoundingBox(node);
    *out = Vec2(box.getMidX(), box.getMidY());
    return true;
}

// Callers run a frame after each injected event, so that presses, moves and releases fall in
// separate frames.
void inject(InputEvent::Type type, const Vec2& p) {
    Director::getInstance()->injectEvent(InputEvent::touch(type, p.x, p.y, 0));
}

}  // namespace

// By default, output goes to stdout and is flushed after each line, so a program reading a pipe
// gets it at once.
ScriptDriver::ScriptDriver(ScriptHost* host)
    : host_(host), output_([](const std::string& line) {
          std::fputs((line + "\n").c_str(), stdout);
          std::fflush(stdout);
      }) {}

// A failed line does not end the script; the result is 1 if any line failed, else 0. `name`
// appears only in the failure messages. A stop by the host ends the loop without counting as a
// failure.
int ScriptDriver::run(const std::string& text, const std::string& name) {
    name_ = name;
    failures_.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (!host_->stopped() && std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the script
        // text.
        ++number;
        if (line.size() > ScriptLimits::kMaxLineBytes) {
            fail(number,
                 "line longer than " + std::to_string(ScriptLimits::kMaxLineBytes) + " bytes");
            continue;
        }
        const std::vector<std::string> words = splitScriptLine(line);
        if (words.empty())
            continue;
        const ScriptReply reply = execute(words);
        if (!reply.ok)
            fail(number, reply.error);
        else if (!reply.json.empty())
            output_(reply.json);
        // Checked last, so a reply that quits is still reported first.
        if (reply.quit)
            break;
    }
    return failures_.empty() ? 0 : 1;
}

// Answers each command with one reply, but blank and comment lines get none, so a client must not
// wait after sending one. Errors go to the client alone and are not added to `failures_`; the
// result is 0 however the loop ends.
int ScriptDriver::runInteractive(int inFd, int replyFd) {
    // The replies never block: a reader that stops reading must not keep a stop signal waiting.
    LineWriter writer(
        replyFd, [this] { return host_->stopped(); }, [this] { host_->idle(); }, kReplyWaitMs);
    LineReader reader(inFd, ScriptLimits::kMaxLineBytes);
    std::string line;
    while (!host_->stopped()) {
        const LineReader::Result got = reader.next(
            &line, [this] { return host_->stopped(); }, [this] { host_->idle(); });
        if (got == LineReader::Result::End || got == LineReader::Result::Stopped)
            break;
        ScriptReply reply;
        // An overlong line is answered with an error and the session goes on.
        if (got == LineReader::Result::TooLong) {
            reply = errorReply("line longer than " + std::to_string(ScriptLimits::kMaxLineBytes) +
                               " bytes");
        } else {
            const std::vector<std::string> words = splitScriptLine(line);
            if (words.empty())
                continue;
            reply = execute(words);
        }
        // Three forms are possible: "error MESSAGE", "ok" alone, or "ok JSON".
        const std::string text = !reply.ok            ? "error " + reply.error + "\n"
                                 : reply.json.empty() ? std::string("ok\n")
                                                      : "ok " + reply.json + "\n";
        // The reply to "quit" is written before the loop ends; a failed write ends it as well.
        if (!writer.write(text) || reply.quit)
            break;
    }
    return 0;
}

// Messages go to stderr, apart from the JSON results, and the stored copy is what makes run()
// return 1.
void ScriptDriver::fail(int line, const std::string& message) {
    const std::string text = "script " + name_ + ":" + std::to_string(line) + ": " + message;
    std::fprintf(stderr, "%s\n", text.c_str());
    failures_.push_back(text);
}

// `w` must hold at least one word; both loops skip empty lines before calling. Commands without a
// reply of their own fall through to the plain success at the end.
ScriptReply ScriptDriver::execute(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    const size_t args = w.size() - 1;
    auto usage = [](const char* form) { return errorReply(std::string("usage: ") + form); };
    Director* director = Director::getInstance();

    if (cmd == "wait") {
        double seconds = 0;
        if (args != 1)
            return usage("wait S");
        if (!parseNumber(w[1], 0, ScriptLimits::kMaxWaitSeconds, &seconds))
            return errorReply("wait: S must be a number from 0 to " +
                              std::to_string(long(ScriptLimits::kMaxWaitSeconds)) + ", not " +
                              quoted(w[1]));
        // Waiting is counted in frames, rounded to the nearest: at an interval of 1/60 s, 0.5
        // gives 30 frames and 0.008 (0.48 of a frame) gives none.
        host_->runFrames(std::llround(seconds / double(director->getAnimationInterval())));
    } else if (cmd == "frames") {
        long long n = 0;
        if (args != 1)
            return usage("frames N");
        if (!parseWhole(w[1], 0, ScriptLimits::kMaxFrames, &n))
            return errorReply("frames: N must be a whole number from 0 to " +
                              std::to_string(ScriptLimits::kMaxFrames) + ", not " + quoted(w[1]));
        host_->runFrames(n);
    } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
        return pointCommand(w);
    } else if (cmd == "drag") {
        return drag(w);
    } else if (cmd == "back") {
        if (args != 0)
            return usage("back");
        // Key down and key up are injected together before a single frame, unlike a tap, which has
        // a frame between press and release.
        director->injectEvent(
            InputEvent::keyEvent(InputEvent::Type::KeyDown, engine::KeyCode::Back));
        director->injectEvent(InputEvent::keyEvent(InputEvent::Type::KeyUp, engine::KeyCode::Back));
        host_->runFrames(1);
    } else if (cmd == "dump") {
        return dump(w);
    } else if (cmd == "state") {
        return state(w);
    } else if (cmd == "find") {
        return find(w);
    } else if (cmd == "shot") {
        return shot(w);
    } else if (cmd == "expect") {
        return expect(w);
    } else if (cmd == "quit") {
        if (args != 0)
            return usage("quit");
        ScriptReply r;
        r.quit = true;
        return r;
    } else {
        return errorReply("unknown command " + quoted(cmd));
    }
    return okReply();
}

// The point is resolved once, before any event, so a tap is released where it was pressed even if
// the node moves in between. "down" sends no release; a later "up" has to.
ScriptReply ScriptDriver::pointCommand(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    Vec2 p;
    std::string error;
    if (w.size() != 2)
        return errorReply("usage: " + cmd + " P");
    if (!resolvePoint(w[1], &p, &error))
        return errorReply(cmd + ": " + error);
    if (cmd == "tap") {
        inject(InputEvent::Type::TouchDown, p);
        host_->runFrames(1);
        inject(InputEvent::Type::TouchUp, p);
        host_->runFrames(1);
        return okReply();
    }
    inject(cmd == "down"   ? InputEvent::Type::TouchDown
           : cmd == "move" ? InputEvent::Type::TouchMove
                           : InputEvent::Type::TouchUp,
           p);
    host_->runFrames(1);
    return okReply();
}

// Runs a frame for the press, one per step and one for the release: 22 with the default 20 steps.
ScriptReply ScriptDriver::drag(const std::vector<std::string>& w) {
    Vec2 a, b;
    long long steps = 20;
    std::string error;
    if (w.size() < 3 || w.size() > 4)
        return errorReply("usage: drag A B [STEPS]");
    if (w.size() == 4 && !parseWhole(w[3], 1, ScriptLimits::kMaxDragSteps, &steps))
        return errorReply("drag: STEPS must be a whole number from 1 to " +
                          std::to_string(ScriptLimits::kMaxDragSteps) + ", not " + quoted(w[3]));
    // Both ends are fixed before the press, so a node that follows the touch does not shift the
    // target.
    if (!resolvePoint(w[1], &a, &error) || !resolvePoint(w[2], &b, &error))
        return errorReply("drag: " + error);
    inject(InputEvent::Type::TouchDown, a);
    host_->runFrames(1);
    // Counting from 1 skips a move to the starting point and makes the last one land on `b`: 4
    // steps from x = 0 to 100 move to 25, 50, 75 and 100.
    for (long long k = 1; k <= steps && !host_->stopped(); ++k) {
        const float t = float(k) / float(steps);
        inject(InputEvent::Type::TouchMove, a + (b - a) * t);
        host_->runFrames(1);
    }
    // Sent even when the host stopped the loop early, so the touch is not left down.
    inject(InputEvent::Type::TouchUp, b);
    host_->runFrames(1);
    return okReply();
}

ScriptReply ScriptDriver::dump(const std::vector<std::string>& w) {
    if (w.size() != 2)
        return errorReply("usage: dump -|FILE");
    SceneDumpOptions options;
    options.pictureNames = host_->pictureNames();
    // "-" asks for the single-line form, because the interactive protocol ends a reply at the
    // newline.
    options.pretty = w[1] != "-";
    const std::string json = dumpSceneJson(Director::getInstance()->getRunningScene(), options);
    if (w[1] == "-")
        return okReply(json);
    std::string error;
    if (!writeOutputFile(w[1], json + "\n", &error))
        return errorReply("dump: " + error);
    return okReply();
}

ScriptReply ScriptDriver::state(const std::vector<std::string>& w) {
    if (w.size() != 2)
        return errorReply("usage: state -|FILE");
    const std::string json = host_->stateJson();
    if (w[1] == "-")
        return okReply(json);
    std::string error;
    if (!writeOutputFile(w[1], json + "\n", &error))
        return errorReply("state: " + error);
    return okReply();
}

ScriptReply ScriptDriver::find(const std::vector<std::string>& w) {
    if (w.size() != 2)
        return errorReply("usage: find PATH");
    NodePath path;
    std::string error;
    if (!path.parse(w[1], &error))
        return errorReply("find: " + error);
    // No match is not an error here: the reply is an empty list. Use "expect" to make a script
    // fail.
    return okReply(dumpMatchesJson(path, Director::getInstance()->getRunningScene()));
}

ScriptReply ScriptDriver::shot(const std::vector<std::string>& w) {
    if (w.size() != 2)
        return errorReply("usage: shot FILE");
    std::string error;
    // Refused before a frame is drawn for it.
    if (!checkOutputPath(w[1], &error))
        return errorReply("shot: " + error);
    std::vector<uint8_t> png;
    if (!host_->screenshot(&png, &error))
        return errorReply("shot: " + error);
    // A view of `png` with an explicit size, so zero bytes in the image do not cut it short.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (!writeOutputFile(w[1], bytes, &error))
        return errorReply("shot: " + error);
    return okReply();
}

ScriptReply ScriptDriver::expect(const std::vector<std::string>& w) {
    // The size test comes first, which keeps `w[2]` within the vector.
    if (w.size() != 3 ||
        (w[2] != "visible" && w[2] != "hidden" && w[2] != "present" && w[2] != "absent"))
        return errorReply("usage: expect PATH visible|hidden|present|absent");
    NodePath path;
    std::string error;
    if (!path.parse(w[1], &error))
        return errorReply("expect: " + error);
    engine::Node* node = path.find(Director::getInstance()->getRunningScene());
    const std::string& want = w[2];
    // A node that exists but is not shown is "hidden". A missing node is "absent", so expecting
    // "hidden" fails for it.
    const std::string got = !node ? "absent" : isShown(node) ? "visible" : "hidden";
    // "present" accepts both visible and hidden nodes, so it tests the pointer; comparing it with
    // `got` would never match.
    const bool ok = want == "present"  ? node != nullptr
                    : want == "absent" ? node == nullptr
                                       : got == want;
    if (!ok)
        return errorReply("expect failed: " + quoted(w[1]) + " is " + got + ", not " + want);
    return okReply();
}

}  // namespace donut
