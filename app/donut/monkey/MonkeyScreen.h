#pragma once

#include <string>
#include <vector>

#include "app/donut/autoplay/BotMove.h"
#include "app/donut/autoplay/BotScene.h"

namespace donut {

// What the monkey sees of the screen before an event: the window, the nodes a finger may aim at,
// the ones a drag may start from, the places no finger may touch down on, and the move the bot
// would make now.
struct MonkeyScreen {
    float width = 0, height = 0;
    std::vector<BotNode> nodes;        // visible, on the window, smaller than half of it
    std::vector<BotNode> dragSources;  // those of `nodes` that the game lets a finger drag
    std::vector<BotNode> closers;      // those of `nodes` that close a dialog or a pop-up
    std::vector<BotNode> avoid;        // the buttons that end the app
    BotMove botMove;                   // a Wait when the bot has nothing to do

    // Sorts every node of the scene (as `find **/*` answers) into the lists above.
    static MonkeyScreen of(const std::vector<BotNode>& all, float width, float height);
    // The last level of a node's path without its tag: "tiantianquan_zha" for
    // "*/root/tiantianquan_zha#2", "*" for an unnamed node.
    static std::string nameOf(const std::string& path);
    // The buttons that end the app at a touch (the exit dialog's quit button, the consent
    // dialog's refusal), as paths of the running scene: no monkey finger goes down on them.
    static constexpr const char* kQuitButtons[] = {"tuichu_view/**/tuichu", "**/di/disagree"};
    // Whether the node at `path` (as `find` answers it) is one of them.
    static bool quits(const std::string& path);
    // Whether a button of that name closes a dialog or a pop-up.
    static bool closes(const std::string& name);
    // How many of `all` carry `name` (seen or not).
    static int countNamed(const std::vector<BotNode>& all, const std::string& name);
};

}  // namespace donut
