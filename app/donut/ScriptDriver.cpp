#include "app/donut/ScriptDriver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/donut/NodePath.h"
#include "app/donut/SceneDump.h"
#include "engine/frame/Director.h"
#include "engine/input/InputEvent.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace donut {

using engine::Director;
using engine::InputEvent;
using engine::Vec2;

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

int ScriptDriver::runFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!engine::AssetPaths::readFile(path, &bytes)) {
        std::fprintf(stderr, "script %s: cannot be read\n", path.c_str());
        return 1;
    }
    return run(std::string(bytes.begin(), bytes.end()), path);
}

int ScriptDriver::run(const std::string& text, const std::string& name) {
    name_ = name;
    failures_.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string> words = splitScriptLine(line);
        if (words.empty())
            continue;
        if (!execute(words, number))
            break;
    }
    return failures_.empty() ? 0 : 1;
}

void ScriptDriver::fail(int line, const std::string& message) {
    const std::string text = "script " + name_ + ":" + std::to_string(line) + ": " + message;
    std::fprintf(stderr, "%s\n", text.c_str());
    failures_.push_back(text);
}

namespace {

// Longer waits and drags are refused: a script asking for more is a slip of the keyboard, and a
// count of frames beyond what a long long holds would not even be a count.
constexpr double kMaxWaitSeconds = 3600;
constexpr long kMaxDragSteps = 10000;

bool parseSeconds(const std::string& s, double* out) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(v) || v < 0 || v > kMaxWaitSeconds)
        return false;
    *out = v;
    return true;
}

// A point: "X,Y" in window pixels, or the centre of a node's world bounding box.
bool resolvePoint(const std::string& text, Vec2* out, std::string* error) {
    const size_t comma = text.find(',');
    if (comma != std::string::npos) {
        char* end = nullptr;
        const std::string xs = text.substr(0, comma), ys = text.substr(comma + 1);
        const double x = std::strtod(xs.c_str(), &end);
        const bool xok = !xs.empty() && *end == '\0';
        const double y = std::strtod(ys.c_str(), &end);
        if (xok && !ys.empty() && *end == '\0' && std::isfinite(x) && std::isfinite(y)) {
            *out = Vec2(float(x), float(y));
            return true;
        }
    }
    NodePath path;
    if (!path.parse(text, error))
        return false;
    engine::Node* node = path.find(Director::getInstance()->getRunningScene());
    if (!node) {
        *error = "no node at \"" + text + "\"";
        return false;
    }
    const engine::Rect box = worldBoundingBox(node);
    *out = Vec2(box.getMidX(), box.getMidY());
    return true;
}

void inject(InputEvent::Type type, const Vec2& p) {
    Director::getInstance()->injectEvent(InputEvent::touch(type, p.x, p.y, 0));
}

}  // namespace

bool ScriptDriver::execute(const std::vector<std::string>& w, int line) {
    const std::string& cmd = w[0];
    const size_t args = w.size() - 1;
    auto usage = [&](const char* form) { fail(line, std::string("usage: ") + form); };
    Director* director = Director::getInstance();
    std::string error;

    if (cmd == "wait") {
        double seconds = 0;
        if (args != 1 || !parseSeconds(w[1], &seconds)) {
            usage("wait SECONDS (0 to 3600)");
            return true;
        }
        host_->runFrames(std::llround(seconds / double(director->getAnimationInterval())));
    } else if (cmd == "tap") {
        Vec2 p;
        if (args != 1) {
            usage("tap PATH");
        } else if (!resolvePoint(w[1], &p, &error)) {
            fail(line, "tap: " + error);
        } else {
            inject(InputEvent::Type::TouchDown, p);
            host_->runFrames(1);
            inject(InputEvent::Type::TouchUp, p);
            host_->runFrames(1);
        }
    } else if (cmd == "down" || cmd == "move" || cmd == "up") {
        Vec2 p;
        if (args != 1) {
            usage("down|move|up PATH-or-X,Y");
        } else if (!resolvePoint(w[1], &p, &error)) {
            fail(line, cmd + ": " + error);
        } else {
            inject(cmd == "down"   ? InputEvent::Type::TouchDown
                   : cmd == "move" ? InputEvent::Type::TouchMove
                                   : InputEvent::Type::TouchUp,
                   p);
            host_->runFrames(1);
        }
    } else if (cmd == "drag") {
        Vec2 a, b;
        long steps = 20;
        if (args < 2 || args > 3) {
            usage("drag PATH PATH [STEPS]");
        } else if (args == 3 && (std::strtol(w[3].c_str(), nullptr, 10) < 1 ||
                                 std::strtol(w[3].c_str(), nullptr, 10) > kMaxDragSteps ||
                                 std::to_string(std::strtol(w[3].c_str(), nullptr, 10)) != w[3])) {
            fail(line, "drag: STEPS must be a whole number from 1 to 10000");
        } else if (!resolvePoint(w[1], &a, &error) || !resolvePoint(w[2], &b, &error)) {
            fail(line, "drag: " + error);
        } else {
            if (args == 3)
                steps = std::strtol(w[3].c_str(), nullptr, 10);
            inject(InputEvent::Type::TouchDown, a);
            host_->runFrames(1);
            for (long k = 1; k <= steps; ++k) {
                const float t = float(k) / float(steps);
                inject(InputEvent::Type::TouchMove, a + (b - a) * t);
                host_->runFrames(1);
            }
            inject(InputEvent::Type::TouchUp, b);
            host_->runFrames(1);
        }
    } else if (cmd == "back") {
        if (args != 0) {
            usage("back");
        } else {
            director->injectEvent(
                InputEvent::keyEvent(InputEvent::Type::KeyDown, engine::KeyCode::Back));
            director->injectEvent(
                InputEvent::keyEvent(InputEvent::Type::KeyUp, engine::KeyCode::Back));
            host_->runFrames(1);
        }
    } else if (cmd == "dump") {
        if (args != 1) {
            usage("dump FILE");
        } else {
            const std::string json = dumpSceneJson(director->getRunningScene());
            if (!engine::Image::writeFileAtomically(w[1],
                                                    std::vector<uint8_t>(json.begin(), json.end())))
                fail(line, "dump: cannot write \"" + w[1] + "\"");
        }
    } else if (cmd == "shot") {
        if (args != 1)
            usage("shot FILE");
        else if (!host_->screenshot(w[1], &error))
            fail(line, "shot: " + error);
    } else if (cmd == "expect") {
        if (args != 2 ||
            (w[2] != "visible" && w[2] != "hidden" && w[2] != "present" && w[2] != "absent")) {
            usage("expect PATH visible|hidden|present|absent");
            return true;
        }
        NodePath path;
        if (!path.parse(w[1], &error)) {
            fail(line, "expect: " + error);
            return true;
        }
        engine::Node* node = path.find(director->getRunningScene());
        const std::string& want = w[2];
        std::string got = !node ? "absent" : isShown(node) ? "visible" : "hidden";
        const bool ok = want == "present"  ? node != nullptr
                        : want == "absent" ? node == nullptr
                                           : got == want;
        if (!ok)
            fail(line, "expect failed: \"" + w[1] + "\" is " + got + ", not " + want);
    } else if (cmd == "quit") {
        return false;
    } else {
        fail(line, "unknown command \"" + cmd + "\"");
    }
    return true;
}

}  // namespace donut
