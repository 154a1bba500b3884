/*
 * Turns the current screen and the dice into one event. The kind is drawn first, then a start
 * point for each finger by an aim table, redrawn while it falls in an avoided box, then the end
 * point and the frames of down and up. The event's length comes last, from the latest finger to
 * lift. Every choice draws from the same dice, so changing the order or number of draws changes
 * all later events of a seed.
 */
#include "app/donut/monkey/MonkeyChooser.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace donut {

namespace {

using Kind = MonkeyEvent::Kind;

// The values index the aim tables of MonkeyChooser, so their order must match the order of the
// weights there.
enum Aim { AtNode, AtDragSource, AtBot, Anywhere, AtCloser };

struct Point {
    float x = 0, y = 0;
    std::string aim;
};

std::vector<int> weightsOf(const int (&table)[5]) {
    return std::vector<int>(std::begin(table), std::end(table));
}

bool avoided(const MonkeyScreen& s, float x, float y) {
    return std::any_of(s.avoid.begin(), s.avoid.end(),
                       [&](const BotNode& n) { return n.contains(x, y); });
}

// The last usable pixel is size - 1; the inner max keeps the upper bound from going below 0, which
// std::clamp does not allow.
Point clampToWindow(const MonkeyScreen& s, Point p) {
    p.x = std::clamp(p.x, 0.f, std::max(s.width - 1, 0.f));
    p.y = std::clamp(p.y, 0.f, std::max(s.height - 1, 0.f));
    return p;
}

// Somewhere in the middle of a node's box, where a hit test finds it.
Point inside(const BotNode& n, MonkeyDice& dice) {
    // The middle half of each side: a box at x 100 with width 40 gives x from 110 to 130.
    return {n.x + n.w * dice.real(0.25f, 0.75f), n.y + n.h * dice.real(0.25f, 0.75f), n.path};
}

Point anywhere(const MonkeyScreen& s, MonkeyDice& dice) {
    return {dice.real(0, s.width), dice.real(0, s.height), "anywhere"};
}

// A point by the aim table; an aim with nothing to aim at falls back to the next one.
Point drawPoint(const MonkeyScreen& s, const int (&table)[5], MonkeyDice& dice) {
    // A copy, so that aims with no target can be set to 0 for this draw. Their share spreads over
    // the aims left: for a tap with only nodes and Anywhere, 45 to 15, three in four hit a node.
    std::vector<int> weights = weightsOf(table);
    if (s.nodes.empty())
        weights[AtNode] = 0;
    if (s.dragSources.empty())
        weights[AtDragSource] = 0;
    if (s.closers.empty())
        weights[AtCloser] = 0;
    if (!s.botMove.acts() || s.botMove.kind == BotMove::Kind::Back)
        weights[AtBot] = 0;
    // Anywhere keeps its weight in both tables, so the total is above 0 and an empty list is not
    // picked.
    switch (dice.weighted(weights)) {
        case AtNode:
            return inside(s.nodes[size_t(dice.below(int(s.nodes.size())))], dice);
        case AtDragSource:
            return inside(s.dragSources[size_t(dice.below(int(s.dragSources.size())))], dice);
        case AtBot:
            return {s.botMove.x, s.botMove.y, "the bot's " + s.botMove.aim};
        case AtCloser:
            return inside(s.closers[size_t(dice.below(int(s.closers.size())))], dice);
        default:
            return anywhere(s, dice);
    }
}

// A point drawn again while it lands in an avoided box; false when it keeps landing there.
bool drawDown(const MonkeyScreen& s, const int (&table)[5], MonkeyDice& dice, Point* out) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Clamped before the test, so the point tested is the one the finger uses. Each attempt
        // draws the aim again too, which lets it leave a target that is wholly covered.
        const Point p = clampToWindow(s, drawPoint(s, table, dice));
        if (!avoided(s, p.x, p.y)) {
            *out = p;
            return true;
        }
    }
    return false;
}

// Where a drag from `from` ends: the bot's own target when it started at the bot's drag, else
// a visible node or anywhere.
Point dragEnd(const MonkeyScreen& s, const Point& from, MonkeyDice& dice) {
    // Exact comparison works because an AtBot point copies the move's coordinates; one that
    // clamping shifted no longer matches and gets a random end.
    if (s.botMove.kind == BotMove::Kind::Drag && from.x == s.botMove.x && from.y == s.botMove.y)
        return {s.botMove.toX, s.botMove.toY, ""};
    if (!s.nodes.empty() && dice.chance(0.5))
        return clampToWindow(s, inside(s.nodes[size_t(dice.below(int(s.nodes.size())))], dice));
    return clampToWindow(s, anywhere(s, dice));
}

MonkeyFinger finger(int id, const Point& from, const Point& to, int down, int up, bool moves) {
    MonkeyFinger f;
    f.id = id;
    f.fromX = from.x;
    f.fromY = from.y;
    f.toX = moves ? to.x : from.x;
    f.toY = moves ? to.y : from.y;
    f.down = down;
    f.up = up;
    f.moves = moves;
    return f;
}

MonkeyEvent backKey() {
    MonkeyEvent e;
    e.kind = Kind::Back;
    e.aim = "the back key";
    return e;
}

}  // namespace

MonkeyEvent MonkeyChooser::next(const MonkeyScreen& s, MonkeyDice& dice) {
    MonkeyEvent e;
    // The drawn index is cast straight to Kind, so the weights must stay in the enum's order. They
    // add up to 100, so each reads as a percentage.
    e.kind =
        Kind(dice.weighted(std::vector<int>(std::begin(kKindWeights), std::end(kKindWeights))));
    Point from;
    switch (e.kind) {
        case Kind::Back:
            e = backKey();
            break;
        case Kind::Tap:
            if (!drawDown(s, kTapAims, dice, &from))
                return backKey();
            e.fingers.push_back(finger(0, from, from, 0, dice.between(1, 6), false));
            e.aim = from.aim;
            break;
        case Kind::LongPress:
            if (!drawDown(s, kTapAims, dice, &from))
                return backKey();
            e.fingers.push_back(finger(
                0, from, from, 0, dice.between(kLongPressFrames[0], kLongPressFrames[1]), false));
            e.aim = from.aim;
            break;
        case Kind::Drag: {
            if (!drawDown(s, kDragAims, dice, &from))
                return backKey();
            const Point to = dragEnd(s, from, dice);
            e.fingers.push_back(finger(0, from, to, 0, dice.between(3, 40), true));
            e.aim = from.aim;
            break;
        }
        // The first finger favours drag sources, the others use the tap table. If one finger finds
        // no allowed point, the fingers already drawn are dropped and the back key is returned.
        case Kind::MultiTouch: {
            const int count = dice.between(2, kMaxFingers);
            for (int id = 0; id < count; ++id) {
                if (!drawDown(s, id == 0 ? kDragAims : kTapAims, dice, &from))
                    return backKey();
                const bool moves = dice.chance(0.6);
                const Point to = moves ? dragEnd(s, from, dice) : from;
                // Fingers may start up to 6 frames apart and stay down 2 to 40 frames, so the
                // latest lift is on frame 46.
                const int down = dice.between(0, 6);
                e.fingers.push_back(finger(id, from, to, down, down + dice.between(2, 40), moves));
                e.aim += (e.aim.empty() ? "" : " + ") + from.aim;
            }
            break;
        }
    }
    // Stays 0 for a drawn back key, which then lasts 2 to 21 frames; a back key returned early as
    // a fallback keeps the default of 1.
    int last = 0;
    for (const MonkeyFinger& f : e.fingers)
        last = std::max(last, f.up);
    // The game gets a few frames of its own before the next event.
    e.frames = last + 1 + dice.between(1, 20);
    return e;
}

}  // namespace donut
