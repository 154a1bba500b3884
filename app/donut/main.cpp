// The game program. Until the drawing layer exists it runs the engine core on a hand-driven
// clock and prints what the scene does, frame time by frame time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/JumpBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"

namespace {

void printUsage() {
    std::printf(
        "usage: donut [options]\n"
        "\n"
        "Runs the engine core headless: a scene with one ring that pops in, hops across and\n"
        "turns, advanced in fixed frames of 1/60 s, printing its state every 0.25 s.\n"
        "\n"
        "options:\n"
        "  --seconds S      virtual seconds to run (default 2)\n"
        "  --log-level L    debug, info, warning, error or off (default info)\n"
        "  --help           print this text\n");
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 2.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        }
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--log-level" && i + 1 < argc) {
            engine::LogLevel level;
            if (!engine::Log::parseLevel(argv[++i], &level)) {
                std::fprintf(stderr, "donut: unknown log level \"%s\"\n", argv[i]);
                return 2;
            }
            engine::Log::setLevel(level);
        } else {
            std::fprintf(stderr, "donut: unknown argument \"%s\" (see --help)\n", arg.c_str());
            return 2;
        }
    }

    using namespace engine;
    Director* director = Director::getInstance();
    director->setWinSize(Size(540, 960));
    director->runWithScene(Scene::create());

    Node* ring = Node::create();
    ring->setName("tiantianquan");
    ring->setContentSize(Size(120, 100));
    ring->setAnchorPoint(Vec2(0.5f, 0.5f));
    ring->setPosition(100, 480);
    ring->setScale(0);
    director->getRunningScene()->addChild(ring);
    ring->runAction(
        Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                         JumpBy::create(1.0f, Vec2(340, 0), 80, 2), RotateTo::create(0.5f, 180),
                         CallFunc::create([] { std::printf("the ring has arrived\n"); }), nullptr));

    std::printf("%6s %8s %8s %6s %8s\n", "time", "x", "y", "scale", "rotation");
    const int framesPerPrint = 15;
    const long long total = static_cast<long long>(seconds * 60.0 + 0.5);
    for (long long frame = 0; frame <= total; ++frame) {
        if (frame % framesPerPrint == 0) {
            std::printf("%6.2f %8.1f %8.1f %6.2f %8.1f\n", director->getTotalTime(),
                        ring->getPositionX(), ring->getPositionY(), ring->getScale(),
                        ring->getRotation());
        }
        director->step(director->getAnimationInterval());
    }
    director->reset();
    return 0;
}
